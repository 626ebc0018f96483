// The progressive content parser: starting and refusing, reading the streams
// block by block with pauses, the same objects however the content is cut,
// the clean-up of clips, and forms parsed in one go (with a Type 3 glyph's
// metrics), and everything the interpreter makes released when memory runs
// out part way.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/content_holder.h"
#include "engine/page/content_interpreter.h"
#include "engine/page/content_parser.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/page/content_test_support.h"

namespace vz_test {
namespace {

using vz::ProgressiveStatus;

class ContentParserTest : public PageModuleTest {};

// Content made of many small filled rectangles, each one object, with a
// form, images and inline images among them.
std::string LongContent(int rectangles) {
  std::string content;
  for (int i = 0; i < rectangles; ++i) {
    content += std::to_string(i % 200) + " " + std::to_string(i / 200) + " 0.5 0.75 re f\n";
    if (i % 97 == 0) content += "q 10 0 0 10 5 5 cm /Im0 Do Q /F0 Do\n";
    if (i % 131 == 0) content += "BI /W 2 /H 1 /BPC 8 /CS /G ID ab EI\n";
  }
  return content;
}

const char kResources[] =
    "<< /XObject << /Im0 20 0 R /F0 21 0 R >> /Font << /T0 << /Type /Font /Subtype /Type1 "
    "/BaseFont /Helvetica >> >> >>";

std::map<int, std::string> ResourceObjects() {
  return {{20, StreamBody("/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 8",
                          "ab")},
          {21, StreamBody("/Subtype /Form /BBox [0 0 1 1]", "0 0 1 1 re f")}};
}

TEST_F(ContentParserTest, StartIsRefusedUnlessPageAndParserAreNew) {
  ParsedPage parsed(ContentPdf({"0 0 1 1 re f"}));
  EXPECT_EQ(parsed.status, ProgressiveStatus::Done);
  EXPECT_EQ(parsed.page.GetParseState(), vz::kPageParsed);
  // Parsed already, or a parser already used.
  vz::ContentParser second;
  EXPECT_EQ(second.Start(&parsed.page, nullptr, nullptr), ProgressiveStatus::Failed);
  EXPECT_EQ(parsed.parser.Start(&parsed.page, nullptr, nullptr), ProgressiveStatus::Failed);
  vz::ContentParser none;
  EXPECT_EQ(none.Start(nullptr, nullptr, nullptr), ProgressiveStatus::Failed);

  // A page without Contents is parsed at once, with no objects.
  ParsedPage empty(PagesPdf({"/MediaBox [0 0 10 10]"}));
  EXPECT_EQ(empty.status, ProgressiveStatus::Done);
  EXPECT_EQ(empty.page.CountObjects(), 0);
  EXPECT_EQ(empty.page.GetParseState(), vz::kPageParsed);
}

TEST_F(ContentParserTest, PausesAfterEveryBlockAndGivesTheSameObjects) {
  const std::string content = LongContent(6000);
  const int blocks = static_cast<int>(content.size() / vz::ContentParser::kBlockSize) + 1;
  const std::string file = ContentPdf({content, "0 0 m", "5 5 l S"}, kResources, ResourceObjects());
  ParsedPage whole(file);
  AlwaysPause pause;
  ParsedPage paused(file, &pause);
  ASSERT_EQ(whole.status, ProgressiveStatus::Done);
  ASSERT_EQ(paused.status, ProgressiveStatus::Done);
  // One block per Continue: the first stream's blocks, then one for each of
  // the two short streams; one more Continue ends the parse.
  EXPECT_EQ(paused.continues + 1, blocks + 3);
  EXPECT_GT(whole.page.CountObjects(), 6000);
  EXPECT_EQ(paused.Listing(), whole.Listing());
  // A path begun in one stream and painted in the next is one object.
  EXPECT_NE(whole.Listing().find("mode 0 stroke 1 points 2\n"), std::string::npos);
}

TEST_F(ContentParserTest, StreamOfExactlyOneBlockEndsItsLastKeyword) {
  std::string content = "0 0 1 1 re ";
  content += std::string(vz::ContentParser::kBlockSize - content.size() - 1, ' ') + "f";
  ASSERT_EQ(content.size(), vz::ContentParser::kBlockSize);
  AlwaysPause pause;
  ParsedPage parsed(ContentPdf({content}), &pause);
  EXPECT_EQ(parsed.status, ProgressiveStatus::Done);
  EXPECT_EQ(parsed.page.CountObjects(), 1);
  // Start reads the full block, the first Continue the empty read that ends
  // the stream, the second ends the parse.
  EXPECT_EQ(parsed.continues, 2);
}

// Feeds the page's content to an interpreter of its own in two chunks cut at
// the given byte.
std::string ListingCutAt(ParsedPage& reference, const std::string& content, size_t cut) {
  vz::Page page;
  page.Load(reference.pdf.doc(), reference.pdf.doc()->GetPageDict(0), false);
  vz::ContentInterpreter* interpreter = vz::New<vz::ContentInterpreter>();
  const vz::FloatRect box = page.GetPageBox();
  EXPECT_TRUE(interpreter->Start(page.GetDocument(), page.GetPageResources(), nullptr, &page,
                                 nullptr, &box, nullptr, nullptr));
  interpreter->GetCurrentStates()->colorState.GetModify()->SetDefaults();
  const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
  interpreter->FeedContent(bytes, static_cast<int32_t>(cut));
  if (!interpreter->IsStopped()) {
    interpreter->FeedContent(bytes + cut, static_cast<int32_t>(content.size() - cut));
  }
  interpreter->FinishContent();
  vz::Delete(interpreter);
  return ListPageObjects(page);
}

TEST_F(ContentParserTest, ContentCutAtAnyByteGivesTheSameObjects) {
  const char* samples[] = {
      "q 1 0 0 rg 0.5 w [2 1] 0 d 10.25 20 m 30 40.5 l 50 20 60 70 80 90 c h B Q "
      "0 0 1 RG 3 4 5 6 re S",
      "q 0 0 0.5 100 re W n /Im0 Do Q BI /W 2 /H 1 /BPC 8 /CS /G ID ab EI BI /W 2 /H 1 /BPC 8 "
      "/CS /G ID ab EI (str\\)ing) pop",
      "/F0 Do 2 0 0 2 0 0 cm /F0 Do % comment\n<48 65> [1 [2] /N] << /A 1 >> 7 8 m 9 9 l s",
      "BT /T0 12 Tf 10 20 Td (Hello) Tj [(A) 120 (B)] TJ 2 Tr 0 -14 Td <414243> Tj ET",
  };
  for (const char* sample : samples) {
    const std::string content = sample;
    ParsedPage whole(ContentPdf({content}, kResources, ResourceObjects()));
    const std::string expected = whole.Listing();
    ASSERT_FALSE(expected.empty()) << sample;
    for (size_t cut = 0; cut <= content.size(); ++cut) {
      ASSERT_EQ(ListingCutAt(whole, content, cut), expected) << sample << " cut at " << cut;
    }
  }
}

TEST_F(ContentParserTest, ClipsThatHoldTheirObjectAreDropped) {
  ParsedPage parsed(ContentPdf(
      {"q 0 0 100 100 re W n 10 10 20 20 re f Q "     // inside: clip dropped
       "q 0 0 100 100 re W n 90 90 20 20 re f Q "     // half outside: kept
       "q 0 0 100 100 re W n 50 50 100 100 re W n 60 60 5 5 re f Q "  // two paths: kept
       "q 50 0 m 100 50 l 50 100 l 0 50 l h W n 40 40 2 2 re f Q"}));  // no rectangle: kept
  const std::string listing = parsed.Listing();
  std::vector<std::string> clips;
  size_t at = 0;
  while ((at = listing.find(" clip ", at)) != std::string::npos) {
    clips.push_back(listing.substr(at + 6, 3));
    ++at;
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"0 0", "1 0", "2 0", "1 0"})) << listing;
}

TEST_F(ContentParserTest, StoppedContentKeepsWhatWasMade) {
  struct Case {
    const char* content;
    int objects;
  } cases[] = {
      {"0 0 1 1 re f 12a 0 0 2 2 re f", 1},
      {"0 0 1 1 re f foo 0 0 2 2 re f", 1},
      {"0 0 1 1 re f BX foo 1 2 bar EX 0 0 2 2 re f", 2},
      {"0 0 1 1 re f [ 0 0 2 2 re f ] 0 0 3 3 re f", 3},
  };
  for (const Case& c : cases) {
    ParsedPage parsed(ContentPdf({c.content}));
    EXPECT_EQ(parsed.status, ProgressiveStatus::Done) << c.content;
    EXPECT_EQ(parsed.page.CountObjects(), c.objects) << c.content;
    EXPECT_EQ(parsed.page.GetParseState(), vz::kPageParsed);
  }
}

TEST_F(ContentParserTest, FormsStartFromNewStatesAndReportType3Metrics) {
  const std::string form =
      StreamBody("/Subtype /Form /BBox [0 0 4 4] /Matrix [2 0 0 2 10 10]", "0 0 1 1 re f");
  ParsedPage parsed(ContentPdf({"/G0 gs 1 0 0 rg /F0 Do"},
                               "<< /XObject << /F0 20 0 R >> /ExtGState << /G0 << /ca 0.5 >> >> >>",
                               {{20, form}}));
  EXPECT_EQ(parsed.Listing(),
            "0 form box 10.00 10.00 12.00 12.00 fill ff0000 stroke 000000 alpha 0.50 1.00 blend "
            "Normal clip 0 0 objects 1 matrix [1 0 0 1 0 0] formbox 10.00 10.00 18.00 18.00\n"
            "1 path box 10.00 10.00 12.00 12.00 fill none stroke none alpha 1.00 1.00 blend Normal "
            "clip 1 0 10.00 10.00 18.00 18.00 mode 2 stroke 0 points 5\n");

  struct Case {
    const char* glyph;
    vz::Type3GlyphMetrics expected;
  } cases[] = {
      {"600 0 0 -10 500 700 d1 0 0 1 1 re f", {0, 0, 600000, 0, 700000, 500000, -10000}},
      {"0.25 0 d0 /Missing Do", {1, 1, 250, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    vz::PdfStream* stream = parsed.pdf.doc()->GetIndirectObject(20)->AsStream();
    stream->SetMemoryData(nullptr, 0);
    const std::string data = c.glyph;
    uint8_t* bytes = static_cast<uint8_t*>(vz::MemAlloc(data.size()));
    std::copy(data.begin(), data.end(), bytes);
    stream->SetMemoryData(bytes, static_cast<uint32_t>(data.size()));
    vz::FormContent glyph(parsed.pdf.doc(), parsed.page.GetPageResources(), stream);
    vz::Type3GlyphMetrics metrics;
    EXPECT_TRUE(vz::ParseFormContent(&glyph, &metrics, nullptr));
    EXPECT_EQ(metrics.colored, c.expected.colored) << c.glyph;
    EXPECT_EQ(metrics.missingResource, c.expected.missingResource) << c.glyph;
    EXPECT_EQ(metrics.width, c.expected.width) << c.glyph;
    EXPECT_EQ(metrics.left, c.expected.left) << c.glyph;
    EXPECT_EQ(metrics.top, c.expected.top) << c.glyph;
    EXPECT_EQ(metrics.right, c.expected.right) << c.glyph;
    EXPECT_EQ(metrics.bottom, c.expected.bottom) << c.glyph;
  }
}

// Content that makes the interpreter own something of every kind while it
// runs: saved states, a path that outgrows its buffer, clipping text kept
// until ET, images, inline images (one merged), a form with its own parse,
// and shadings with a mesh.
std::string EveryOwnerPdf() {
  std::string path = "0 0 m";
  for (int i = 0; i < 600; ++i) {
    path += " " + std::to_string(i % 50) + " " + std::to_string(i / 50) + " l";
  }
  const std::string content =
      "q 1 0 0 rg /G0 gs q q " + path + " h f Q 0 0 10 10 re W n Q\n"
      "BT /T0 12 Tf 7 Tr 10 10 Td (clip) Tj [(a) -20 (b)] TJ ET 0 0 5 5 re f\n"
      "BT /T0 12 Tf 0 Tr (shown) Tj ET /Im0 Do /Im0 Do q 2 0 0 2 0 0 cm /F0 Do Q\n"
      "BI /W 2 /H 1 /BPC 8 /CS /G ID ab EI BI /W 2 /H 1 /BPC 8 /CS /G ID ab EI\n"
      "/Ax sh 0 0 30 30 re W n /Mesh sh Q";
  const std::string resources =
      "<< /XObject << /Im0 20 0 R /F0 21 0 R >> /ExtGState << /G0 << /ca 0.5 >> >> "
      "/Font << /T0 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
      "/Shading << /Ax << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function "
      "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> /Mesh 22 0 R >> >>";
  return ContentPdf(
      {content}, resources,
      {{20, StreamBody("/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8",
                       "ab")},
       {21, StreamBody("/Subtype /Form /BBox [0 0 10 10] /Resources " + resources,
                       "q 0 0 1 1 re f /Im0 Do BT /T0 5 Tf 5 Tr (form) Tj ET Q")},
       {22, StreamBody("/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 "
                       "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 255 0 255 0 1] "
                       "/Filter /ASCIIHexDecode",
                       "000A0A00 00320A80 000A3CFF>")}});
}

// With the n-th engine allocation failing, returning null or unwinding as
// under the viewer, the parse works or stops cleanly and the leak checker
// finds nothing; once no allocation fails the objects are the full set.
TEST_F(ContentParserTest, AllocationFailureReleasesWhatTheInterpreterOwns) {
  const std::string file = EveryOwnerPdf();
  const std::string expected = ParsedPage(file).Listing();
  ASSERT_NE(expected.find(" form "), std::string::npos) << expected;
  ASSERT_NE(expected.find(" type 4"), std::string::npos) << expected;
  vz::testing_support::FailingAllocatorScope allocator(-1);
  for (bool unwind : {false, true}) {
    SCOPED_TRACE(unwind ? "unwinding" : "null results");
    vz::SetOutOfMemoryHandler(unwind ? vz::testing_support::ThrowOnExhaustion : nullptr);
    bool finished = false;
    for (int n = 0; n < 50000 && !finished; n += n < 1000 ? 1 : 3) {
      allocator.SetRemaining(n);
      try {
        ParsedPage parsed(file);
        finished = allocator.GetRemaining() > 0;
        if (finished) {
          allocator.SetRemaining(-1);
          EXPECT_EQ(parsed.Listing(), expected);
        }
      } catch (const vz::testing_support::AllocationExhausted&) {
      }
    }
    allocator.SetRemaining(-1);
    EXPECT_TRUE(finished);
  }
  vz::SetOutOfMemoryHandler(nullptr);
}

}  // namespace
}  // namespace vz_test
