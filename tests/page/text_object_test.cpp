// Text objects: items from strings and kerning numbers, character offsets,
// advances and boxes in horizontal and vertical writing.

#include "engine/page/text_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/page/cid_font.h"
#include "engine/page/image_object.h"
#include "tests/page/font_test_support.h"

namespace vz_test {
namespace {

using vz::TextObject;

// A simple font with known widths: A 600, B 700, D 800, space 250.
const char kSimpleFont[] =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 68"
    " /Widths [250 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
    " 600 700 0 800] /Encoding /WinAnsiEncoding >>";

// The encoding text goes into the dictionary as given, so it may be a name such as /Identity-H or
// a reference such as 3 0 R. The descendant text adds entries to the CIDFont dictionary, for
// example /DW 500.
std::string Type0(const std::string& encoding, const std::string& descendant) {
  return "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding " + encoding +
         " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test"
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> " +
         descendant + " >>] >>";
}

// Each test runs the same steps: Prepare sets the state, BuildTextItems fills the items, and
// CalcTextBBox gives the advance and the box. Font, size and spacing must be in place before the
// last step, because the expected numbers depend on them.
class TextObjectTest : public FontTest {
 protected:
  // A text object whose state has the font, size and spacing given.
  void Prepare(TextObject& object, vz::Font* font, float size, float charSpace = 0,
               float wordSpace = 0, int32_t mode = 0) {
    // ASSERT_NE can only be used in a function returning void, so the object to fill comes in by
    // reference.
    vz::TextState* state = object.textState.New();
    ASSERT_NE(state, nullptr);
    state->SetFont(font);
    state->fontSize = size;
    state->charSpace = charSpace;
    state->wordSpace = wordSpace;
    state->renderMode = mode;
    // The box of stroked text depends on the line width, which is held in the graphics state and
    // not in the text state.
    ASSERT_NE(object.graphState.New(), nullptr);
  }

  // Kerning entries are listed along with the characters, so an index in this list is also the
  // index to pass to GetPosition.
  static std::vector<int32_t> Codes(const TextObject& object) {
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < object.GetCount(); ++i) codes.push_back(object.GetCode(i));
    return codes;
  }
};

TEST_F(TextObjectTest, KernedArrayGivesCodesOffsetsAndAdvance) {
  vz::Font* font = LoadFontText(kSimpleFont);
  ASSERT_NE(font, nullptr);
  // The same array at full and at half horizontal scale: the stored offsets
  // are unscaled, the advance is scaled.
  for (float scale : {1.0f, 0.5f}) {
    TextObject text;
    Prepare(text, font, 10);
    const vz::ByteString strings[] = {"AB", "D"};
    const float kernings[] = {-250, 0};
    vz::BuildTextItems(text, strings, kernings, 2);
    // Two strings give four items: the number between them takes a slot of its own, while the 0
    // after the last string takes none.
    EXPECT_EQ(Codes(text), (std::vector<int32_t>{65, 66, vz::kTextKerningCode, 68}));
    // In a kerning slot the position is the raw number from the array, not an offset.
    EXPECT_EQ(text.GetPosition(2), -250);
    float dx = 0, dy = 0;
    vz::CalcTextBBox(text, dx, dy, scale);
    EXPECT_FLOAT_EQ(text.GetPosition(1), 6);        // B after A's 600
    EXPECT_FLOAT_EQ(text.GetPosition(3), 13 + 2.5f);  // D moved right by size / 4
    // D starts at 15.5 and is 8 wide, so the advance is 23.5 at full scale and 11.75 at half.
    EXPECT_FLOAT_EQ(dx, (15.5f + 8) * scale);
    EXPECT_EQ(dy, 0);
  }
}

TEST_F(TextObjectTest, SingleCodeIsKeptInPlaceAndCopies) {
  vz::Font* font = LoadFontText(kSimpleFont);
  ASSERT_NE(font, nullptr);
  TextObject single;
  Prepare(single, font, 12);
  const vz::ByteString a[] = {"A"};
  // With a single string there is no number to store, and the kerning array may be null.
  vz::BuildTextItems(single, a, nullptr, 1);
  EXPECT_EQ(Codes(single), (std::vector<int32_t>{65}));
  float dx = 0, dy = 0;
  vz::CalcTextBBox(single, dx, dy, 1);
  EXPECT_FLOAT_EQ(dx, 7.2f);

  TextObject many;
  Prepare(many, font, 12);
  const vz::ByteString strings[] = {"AB", "D"};
  const float kernings[] = {120, 0};
  vz::BuildTextItems(many, strings, kernings, 2);
  vz::CalcTextBBox(many, dx, dy, 1);
  // The origin is set after the box was calculated, so the box still belongs to origin 0. The
  // checks below only ask that a copy carries both as they stand.
  many.originX = 3;
  many.originY = 4;

  // Copies replace what the object had, from one item or from many; another
  // kind of object changes nothing.
  TextObject copy;
  copy.CopyFrom(many);
  EXPECT_EQ(Codes(copy), Codes(many));
  EXPECT_EQ(copy.GetPosition(3), many.GetPosition(3));
  EXPECT_EQ(copy.originX, 3);
  EXPECT_EQ(copy.GetBBox(), many.GetBBox());
  EXPECT_EQ(copy.textState, many.textState);
  // Going from four items back to one shows that nothing of the longer text stays behind.
  copy.CopyFrom(single);
  EXPECT_EQ(Codes(copy), (std::vector<int32_t>{65}));
  vz::ImageObject image;
  // This box differs from the text's, so a copy that took it over would fail the last check.
  image.SetBBox(vz::FloatRect{0, 50, 0, 50});
  copy.CopyFrom(image);
  EXPECT_EQ(Codes(copy), (std::vector<int32_t>{65}));
  EXPECT_EQ(copy.GetBBox(), single.GetBBox());
}

TEST_F(TextObjectTest, EmptyStringsGiveNoCodesAndKeepTheirKerning) {
  vz::Font* font = LoadFontText(kSimpleFont);
  ASSERT_NE(font, nullptr);
  TextObject text;
  Prepare(text, font, 10);
  const vz::ByteString strings[] = {"A", "", "B"};
  const float kernings[] = {100, 200, 0};
  vz::BuildTextItems(text, strings, kernings, 3);
  // The empty string adds no character, but the numbers on both sides of it stay as two separate
  // entries.
  EXPECT_EQ(Codes(text), (std::vector<int32_t>{65, -1, -1, 66}));
  float dx = 0, dy = 0;
  vz::CalcTextBBox(text, dx, dy, 1);
  // A is 6 wide; 100 and 200 at size 10 move B back by 1 and 2, which leaves it at 3.
  EXPECT_FLOAT_EQ(text.GetPosition(3), 6 - 1 - 2);

  // Nothing to draw at all: no items, no advance, a box of no size.
  TextObject empty;
  Prepare(empty, font, 10);
  const vz::ByteString none[] = {"", ""};
  // The 100 between the two empty strings is dropped as well, since there is no character for it
  // to move.
  vz::BuildTextItems(empty, none, kernings, 2);
  EXPECT_EQ(empty.GetCount(), 0);
  // dx still holds the 10 of the text above, so the zero expected next must be written by this
  // call.
  vz::CalcTextBBox(empty, dx, dy, 1);
  EXPECT_EQ(dx, 0);
  EXPECT_TRUE(empty.GetBBox().IsAllZero());
}

TEST_F(TextObjectTest, WordSpacingFollowsOnlySingleByteSpaces) {
  vz::Font* simple = LoadFontText(kSimpleFont);
  // Identity-H codes are two bytes: <0020> is no word space.
  vz::Font* twoBytes = LoadFontText(Type0("/Identity-H", "/DW 500"));
  // A CMap whose code 32 is a single byte.
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /OneTwo def\n"
      "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
      "1 begincidrange <00> <7F> 0 endcidrange\nendcmap end end\n";
  // The CMap becomes object 3, which the font's /Encoding refers to.
  vz::Font* mixed = LoadFontText(Type0("3 0 R", "/DW 500"), StreamObject(3, "", cmap));
  ASSERT_NE(simple, nullptr);
  ASSERT_NE(twoBytes, nullptr);
  ASSERT_NE(mixed, nullptr);
  struct Case {
    vz::Font* font;
    std::string bytes;
    // Word spacing counts once for the simple font (13.5) and for the mixed CMap (15), but not for
    // the two-byte codes (12).
    float advance;  // size 10, character spacing 1, word spacing 3
  } cases[] = {
      {simple, " A", 2.5f + 1 + 3 + 6 + 1},
      {twoBytes, std::string("\0 \0A", 4), 2 * (5 + 1)},
      {mixed, " A", 2 * (5 + 1) + 3},
  };
  for (const Case& c : cases) {
    TextObject text;
    Prepare(text, c.font, 10, 1, 3);
    // The length is passed explicitly because the two-byte case contains zero bytes, which would
    // end a C string early.
    const vz::ByteString strings[] = {vz::ByteString(c.bytes.data(), static_cast<int32_t>(c.bytes.size()))};
    vz::BuildTextItems(text, strings, nullptr, 1);
    ASSERT_EQ(text.GetCount(), 2);
    float dx = 0, dy = 0;
    vz::CalcTextBBox(text, dx, dy, 1);
    EXPECT_FLOAT_EQ(dx, c.advance) << c.bytes.size();
  }
}

TEST_F(TextObjectTest, BoxIsMappedByTheTextMatrixAndWidenedForStrokes) {
  vz::Font* font = LoadFontText(kSimpleFont);
  ASSERT_NE(font, nullptr);
  // Glyph boxes are in thousandths of the font size, so at size 10 the expectations multiply them
  // by 0.01.
  vz::GlyphBox a, b;
  font->GetCharBBox('A', a);
  font->GetCharBBox('B', b);
  ASSERT_LT(a.left, a.right);
  for (int32_t mode = 0; mode <= 7; ++mode) {
    TextObject text;
    Prepare(text, font, 10, 0, 0, mode);
    text.graphState.GetModify()->lineWidth = 4;
    float* m = text.textState.GetModify()->matrix;
    m[0] = 2;  // a: twice as wide; d stays 1
    text.originX = 100;
    text.originY = 700;
    const vz::ByteString strings[] = {"AB"};
    vz::BuildTextItems(text, strings, nullptr, 1);
    float dx = 0, dy = 0;
    vz::CalcTextBBox(text, dx, dy, 1);
    // These are the four modes that stroke the outline, with or without fill or clip.
    const bool stroked = mode == 1 || mode == 2 || mode == 5 || mode == 6;
    // Half the line width of 4 is added on each side after the matrix, so the doubled x scale does
    // not make it 4.
    const float grow = stroked ? 2 : 0;
    // B starts at 6, after A's advance, and either glyph may reach furthest to the left.
    const float left = std::min(a.left * 0.01f, 6 + b.left * 0.01f);
    const float right = std::max(a.right * 0.01f, 6 + b.right * 0.01f);
    EXPECT_FLOAT_EQ(text.left, 100 + 2 * left - grow) << mode;
    EXPECT_FLOAT_EQ(text.right, 100 + 2 * right + grow) << mode;
    EXPECT_FLOAT_EQ(text.top, 700 + std::max(a.top, b.top) * 0.01f + grow) << mode;
    EXPECT_FLOAT_EQ(text.bottom, 700 + std::min(a.bottom, b.bottom) * 0.01f - grow) << mode;
  }
}

TEST_F(TextObjectTest, VerticalWritingAdvancesDownAndKernsAlongY) {
  // A file that can't be opened gives an empty string, which the assertion below reports.
  const std::string program = [] {
    std::string bytes;
    FILE* file = std::fopen(VZ_TEST_DATA_DIR "/page/unicode_cmap.ttf", "rb");
    if (!file) return bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
  }();
  ASSERT_FALSE(program.empty());
  vz::Font* font = LoadFontText(
      "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-V"
      " /DescendantFonts [2 0 R] >>",
      "2 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /DW 600 /DW2 [800 -900]"
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
      " /FontDescriptor 3 0 R >>\nendobj\n3 0 obj\n<< /Flags 4 /FontFile2 4 0 R >>\nendobj\n" +
          StreamObject(4, "", program));
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(static_cast<vz::CIDFont*>(font)->IsVertWriting());
  vz::GlyphBox one, two;
  font->GetCharBBox(2, one);  // glyphs 2 and 3 of the program: A and B
  font->GetCharBBox(3, two);
  // A glyph with no height would make the box checks at the end say little.
  ASSERT_LT(one.bottom, one.top);

  TextObject text;
  // The word spacing of 5 must not show up in the results, as neither code is a single-byte space.
  Prepare(text, font, 10, 1, 5);
  // Each code starts with a zero byte, so the length of 2 has to be given.
  const std::string first("\0\2", 2), second("\0\3", 2);
  const vz::ByteString strings[] = {vz::ByteString(first.data(), 2), vz::ByteString(second.data(), 2)};
  const float kernings[] = {-200, 0};
  vz::BuildTextItems(text, strings, kernings, 2);
  EXPECT_EQ(Codes(text), (std::vector<int32_t>{2, -1, 3}));
  float dx = 0, dy = 0;
  // The scale of 0.5 is there to show that the vertical advance is not halved.
  vz::CalcTextBBox(text, dx, dy, 0.5f);
  // Each glyph advances -9 plus character spacing 1; the kerning moves y (by
  // +2 here) and horizontal scaling does not apply.
  EXPECT_FLOAT_EQ(text.GetPosition(2), -8 + 2);
  EXPECT_EQ(dx, 0);
  // The second glyph starts at -6 and advances by another -8, which makes -14.
  EXPECT_FLOAT_EQ(dy, -6 - 8);
  // x is centred on the vertical origin (DW / 2), y hangs below DW2's 800.
  EXPECT_FLOAT_EQ(text.left, std::min(one.left, two.left) * 0.01f - 3);
  EXPECT_FLOAT_EQ(text.right, std::max(one.right, two.right) * 0.01f - 3);
  // The 800 lowers each glyph by 8 at size 10, and the second one sits 6 further down.
  EXPECT_FLOAT_EQ(text.top, std::max((one.top - 800) * 0.01f, (two.top - 800) * 0.01f - 6));
  EXPECT_FLOAT_EQ(text.bottom, std::min((one.bottom - 800) * 0.01f, (two.bottom - 800) * 0.01f - 6));
}

}  // namespace
}  // namespace vz_test
