// The text operators as the text objects and clips they leave on a page.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/page/clip_path_state.h"
#include "engine/page/text_object.h"
#include "tests/page/content_test_support.h"

namespace vz_test {
namespace {

using vz::TextObject;
using namespace std::string_literals;

// F1: a simple font whose A, B, H, e, l, o are 600, 700, 800, 500, 250, 550
// wide; V1: a vertically written CID font advancing 1000 down per glyph; T3:
// a Type 3 font whose A is a filled square.
const char kResources[] = "<< /Font << /F1 20 0 R /V1 21 0 R /T3 22 0 R >> >>";
const std::map<int, std::string> kFonts = {
    {20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 111"
         " /Widths [600 700 0 0 0 0 0 800 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
         " 500 0 0 0 0 0 0 250 0 0 550] /Encoding /WinAnsiEncoding >>"},
    {21, "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-V"
         " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test"
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>] >>"},
    {22, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000]"
         " /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 65 /LastChar 65 /Widths [1000]"
         " /Encoding << /Differences [65 /a] >> /CharProcs << /a 23 0 R >> >>"},
    {23, StreamBody("", "1000 0 d0 0 0 1000 1000 re f")},
};

class TextOperatorsTest : public PageModuleTest {
 protected:
  // The page's objects (a form's not included), parsed from content.
  struct Parsed {
    explicit Parsed(const std::string& content)
        : page(ContentPdf({content}, kResources, kFonts)) {
      vz::Position position = page.page.GetObjectList().GetHeadPosition();
      while (position) objects.push_back(static_cast<const vz::PageObject*>(
                           page.page.GetObjectList().GetNext(position)));
    }
    std::vector<const TextObject*> Texts() const {
      std::vector<const TextObject*> texts;
      for (const vz::PageObject* object : objects)
        if (object->GetKind() == vz::PageObjectKind::Text)
          texts.push_back(static_cast<const TextObject*>(object));
      return texts;
    }
    ParsedPage page;
    std::vector<const vz::PageObject*> objects;
  };

  static std::vector<int32_t> Codes(const TextObject& text) {
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < text.GetCount(); ++i) codes.push_back(text.GetCode(i));
    return codes;
  }
  // The origins of the page's text objects, x and y in turn.
  static std::vector<float> Origins(const Parsed& parsed) {
    std::vector<float> origins;
    for (const TextObject* text : parsed.Texts()) {
      origins.push_back(text->originX);
      origins.push_back(text->originY);
    }
    return origins;
  }
  static void ExpectOrigins(const Parsed& parsed, const std::vector<float>& expected,
                            const std::string& label) {
    const std::vector<float> origins = Origins(parsed);
    ASSERT_EQ(origins.size(), expected.size()) << label;
    for (size_t i = 0; i < origins.size(); ++i) EXPECT_NEAR(origins[i], expected[i], 1e-4) << label;
  }
  // How many text entries (group ends included) the clip of the page's last
  // object holds.
  static int32_t LastClipTexts(const Parsed& parsed) {
    if (parsed.objects.empty() || !parsed.objects.back()->clipPath) return 0;
    return parsed.objects.back()->clipPath->GetTextCount();
  }
};

TEST_F(TextOperatorsTest, ShownStringBecomesOneObjectAndAdvances) {
  Parsed parsed("2 0 0 2 10 20 cm BT /F1 12 Tf 100 70 Td (Hello) Tj (A) Tj ET");
  const auto texts = parsed.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Codes(*texts[0]), (std::vector<int32_t>{'H', 'e', 'l', 'l', 'o'}));
  EXPECT_FLOAT_EQ(texts[0]->GetPosition(4), (800 + 500 + 250 + 250) * 0.012f);
  // The origin goes through the CTM; the next string starts one width on.
  ExpectOrigins(parsed, {210, 160, 210 + 2 * 2350 * 0.012f, 160}, "Hello");
  // The text matrix carries the CTM's scale; the box lies within the advance
  // and the height of the size, both scaled.
  const vz::Matrix matrix = texts[0]->GetTextMatrix();
  EXPECT_EQ(matrix.a, 2);
  EXPECT_EQ(matrix.d, 2);
  EXPECT_GE(texts[0]->left, 210);
  EXPECT_LE(texts[0]->right, 210 + 2 * 28.2f);
  EXPECT_GT(texts[0]->right, 210 + 2 * 25);
  EXPECT_GE(texts[0]->bottom, 159);  // round letters dip below the baseline
  EXPECT_LE(texts[0]->top, 160 + 2 * 12);
}

TEST_F(TextOperatorsTest, KerningMovesTheTextPosition) {
  struct Case {
    std::string content;
    std::vector<float> origins;  // of the objects shown, x and y in turn
  } cases[] = {
      // Numbers alone move right by half the size per -500.
      {"BT /F1 12 Tf [-500] TJ (A) Tj ET", {6, 0}},
      // Before the first string, and after the last one, by the size alone
      // even at horizontal scale 50; between them inside the object.
      {"BT /F1 10 Tf 50 Tz [-100 (A) -200] TJ (B) Tj ET", {1, 0, 1 + 3 + 2, 0}},
      // An empty string leaves its numbers to the string before it.
      {"BT /F1 10 Tf [(A) -100 () -100] TJ (B) Tj ET", {0, 0, 6 + 2, 0}},
      // An empty Tj makes nothing and leaves the position.
      {"BT /F1 10 Tf () Tj (A) Tj ET", {0, 0}},
      // In vertical writing kerning moves y: down for a positive number.
      {"BT /V1 10 Tf [(\0\1) 500 (\0\1)] TJ [100] TJ (\0\1) Tj ET"s, {0, 0, 0, -10 - 10 - 5 - 1}},
  };
  for (const Case& c : cases) ExpectOrigins(Parsed(c.content), c.origins, c.content);
}

TEST_F(TextOperatorsTest, KernedArrayKeepsItsNumbersBetweenStrings) {
  Parsed parsed("BT /F1 12 Tf [(A) 120 (B)] TJ ET");
  const auto texts = parsed.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Codes(*texts[0]), (std::vector<int32_t>{'A', vz::kTextKerningCode, 'B'}));
  EXPECT_EQ(texts[0]->GetPosition(1), 120);
  EXPECT_FLOAT_EQ(texts[0]->GetPosition(2), 7.2f - 1.44f);
}

TEST_F(TextOperatorsTest, LinesLeadingAndQuotes) {
  struct Case {
    const char* content;
    std::vector<float> origins;
  } cases[] = {
      {"BT /F1 10 Tf 5 50 TD (A) Tj T* (A) Tj ET", {5, 50, 5, 100}},
      {"BT /F1 10 Tf 12 TL 20 40 Td (A) Tj (B) ' ET", {20, 40, 20, 28}},
      // The double quote sets word and character spacing first.
      {"BT /F1 10 Tf 10 TL 0 30 Td 7 3 (AB) \" (A) Tj ET", {0, 20, 6 + 3 + 7 + 3, 20}},
      // Tm starts a new line at its own origin; q and Q keep the text state.
      {"BT /F1 10 Tf 1 0 0 1 40 40 Tm 5 5 Td q 1 0 0 1 0 0 Tm Q (A) Tj ET", {45, 45}},
      // Rise lifts the origin but not the position.
      {"BT /F1 10 Tf 3 Ts (A) Tj 0 Ts (A) Tj ET", {0, 3, 6, 0}},
  };
  for (const Case& c : cases) ExpectOrigins(Parsed(c.content), c.origins, c.content);
}

TEST_F(TextOperatorsTest, RenderModesDecideObjectsAndClips) {
  struct Case {
    const char* content;
    size_t texts;      // objects listed
    int32_t clipTexts; // text entries in the clip of the path drawn after ET
  } cases[] = {
      {"BT /F1 10 Tf 3 Tr (A) Tj ET 0 0 m 1 1 l S", 1, 0},
      {"BT /F1 10 Tf 7 Tr (A) Tj (B) Tj ET 0 0 m 1 1 l S", 0, 3},
      {"BT /F1 10 Tf 5 Tr (A) Tj ET 0 0 m 1 1 l S", 1, 2},
      // Mode 0 at ET: the copies made in mode 4 are dropped.
      {"BT /F1 10 Tf 4 Tr (A) Tj 0 Tr ET 0 0 m 1 1 l S", 1, 0},
      // A Type 3 font is always shown filled.
      {"BT /T3 10 Tf 7 Tr (A) Tj ET 0 0 m 1 1 l S", 1, 0},
  };
  for (const Case& c : cases) {
    Parsed parsed(c.content);
    EXPECT_EQ(parsed.Texts().size(), c.texts) << c.content;
    EXPECT_EQ(LastClipTexts(parsed), c.clipTexts) << c.content;
  }
}

TEST_F(TextOperatorsTest, StrokedTextKeepsTheCtmAndAWiderBox) {
  Parsed parsed("2 0 0 3 0 0 cm 4 w BT /F1 10 Tf (A) Tj 1 Tr (A) Tj ET");
  const auto texts = parsed.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->textState->ctm[0], 1);  // fill only: the pen is not needed
  EXPECT_EQ(texts[1]->textState->ctm[0], 2);
  EXPECT_EQ(texts[1]->textState->ctm[3], 3);
  // The second box is the first moved by the advance and grown by half the
  // line width on every side.
  EXPECT_NEAR(texts[1]->left - 2 * 6, texts[0]->left - 2, 1e-4);
  EXPECT_NEAR(texts[1]->top, texts[0]->top + 2, 1e-4);
}

TEST_F(TextOperatorsTest, MissingFontAndBadOperandsDrawNothing) {
  struct Case {
    const char* content;
    std::vector<float> origins;
  } cases[] = {
      // No font: nothing is shown, but TJ still moves the position.
      {"BT (A) Tj [(A)] TJ (A) ' 1 2 (A) \" ET", {}},
      {"BT /F9 10 Tf (A) Tj ET", {}},
      {"BT /F1 10 Tf /F9 10 Tf [-1000] TJ /F1 10 Tf (A) Tj ET", {10, 0}},
      // TJ of something other than a non-empty array.
      {"BT /F1 10 Tf (A) TJ [] TJ 5 TJ ET", {}},
      // Size 0 is size 1.
      {"BT /F1 0 Tf (A) Tj (A) Tj ET", {0, 0, 0.6f, 0}},
  };
  for (const Case& c : cases) ExpectOrigins(Parsed(c.content), c.origins, c.content);
}

}  // namespace
}  // namespace vz_test
