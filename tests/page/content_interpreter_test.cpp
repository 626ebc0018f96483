// The content interpreter's operators as the page objects they make.

#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/content_interpreter.h"
#include "engine/page/content_syntax.h"
#include "engine/page/image_object.h"
#include "tests/page/content_test_support.h"

namespace vz_test {
namespace {

using vz::ContentInterpreter;

// Runs short content streams through the interpreter and compares a text listing of the page
// objects they make. ContentPdf wraps the stream, its resources and extra objects into a document,
// ParsedPage parses it, and Listing gives a line for each object, starting with its nesting level,
// so objects inside a form start with 1 or more. Kinds cuts those lines to level and kind where
// the details do not matter. Two tests need no page: one checks that the operator keys rise
// strictly, which also rules out duplicates, and one expands an inline image dictionary.
TEST(ContentOperatorTable, HoldsEveryOperatorSortedByKey) {
  ASSERT_EQ(ContentInterpreter::CountOperators(), 73);
  for (int32_t i = 1; i < ContentInterpreter::CountOperators(); ++i) {
    EXPECT_LT(ContentInterpreter::GetOperatorKey(i - 1), ContentInterpreter::GetOperatorKey(i))
        << "entry " << i;
  }
  // One character goes into each byte from the top down, with zeros behind, so comparing keys as
  // integers sorts the operators alphabetically.
  EXPECT_EQ(ContentInterpreter::OperatorKey("scn"), 0x73636E00u);
}

class ContentPageTest : public PageModuleTest {};

// A stroke's box grows by half the line width, so points from 10 to 40 with width 1 give 9.5 to
// 40.5; width 0 still gets the half unit. Fills do not grow: 0 to 10 under the matrix 2 0 0 2 5 5
// becomes 5 to 25. A rectangle counts as five points. Choosing a colour space with cs also resets
// the colour, so the red set before it ends as black.
TEST_F(ContentPageTest, PathsBecomeObjectsWhenPainted) {
  struct Case {
    const char* content;
    const char* listing;
  } cases[] = {
      // Two subpaths are one object; a repeated move-to keeps only the last.
      {"10 10 m 20 10 l 30 30 m 40 30 l S",
       "0 path box 9.50 9.50 40.50 30.50 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 0 stroke 1 points 4\n"},
      {"0 0 m 10 10 m 20 10 l 0 w S",
       "0 path box 9.50 9.50 20.50 10.50 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 0 stroke 1 points 2\n"},
      {"2 0 0 2 5 5 cm 0 0 10 10 re f",
       "0 path box 5.00 5.00 25.00 25.00 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 2 stroke 0 points 5\n"},
      // One point, or none, paints nothing.
      {"5 5 m S 5 5 m 6 6 m f", ""},
      {"1 0 0 rg /DeviceGray cs 0 0 1 1 re f",
       "0 path box 0.00 0.00 1.00 1.00 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 2 stroke 0 points 5\n"},
  };
  for (const Case& c : cases) {
    ParsedPage parsed(ContentPdf({c.content}));
    EXPECT_EQ(parsed.status, vz::ProgressiveStatus::Done);
    EXPECT_EQ(parsed.Listing(), c.listing) << c.content;
  }
}

TEST_F(ContentPageTest, UnbalancedRestoreIsIgnored) {
  // The first two Q find nothing saved. After q and green, one Q brings red back and the two
  // behind it are ignored, so the fill is red.
  ParsedPage parsed(ContentPdf({"Q Q 1 0 0 rg q 0 1 0 rg Q Q Q 0 0 1 1 re f"}));
  EXPECT_NE(parsed.Listing().find("fill ff0000"), std::string::npos) << parsed.Listing();
}

TEST_F(ContentPageTest, SelfDrawingFormsEnd) {
  // Form 20 draws itself twice and form 21, which draws 20 again.
  const std::string form20 = StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 10 10] "
                                        "/Resources << /XObject << /X0 20 0 R /X1 21 0 R >> >>",
                                        "0 0 1 1 re f /X0 Do /X0 Do /X1 Do");
  const std::string form21 = StreamBody("/Subtype /Form /BBox [0 0 10 10] "
                                        "/Resources << /XObject << /X0 20 0 R >> >>",
                                        "/X0 Do");
  // The page draws 20, which paints its path, skips itself twice and then draws 21. Inside 21,
  // form 20 is still being drawn, so it is skipped there too and 21 ends with no objects. That
  // leaves 20 with two objects, the path and the empty form.
  ParsedPage parsed(ContentPdf({"/X0 Do"}, "<< /XObject << /X0 20 0 R >> >>",
                               {{20, form20}, {21, form21}}));
  EXPECT_EQ(parsed.status, vz::ProgressiveStatus::Done);
  EXPECT_EQ(parsed.Listing(),
            "0 form box 0.00 0.00 1.00 1.00 fill 000000 stroke 000000 alpha 1.00 1.00 blend "
            "Normal clip 0 0 objects 2 matrix [1 0 0 1 0 0] formbox 0.00 0.00 10.00 10.00\n"
            "1 path box 0.00 0.00 1.00 1.00 fill none stroke none alpha 1.00 1.00 blend Normal "
            "clip 1 0 0.00 0.00 10.00 10.00 mode 2 stroke 0 points 5\n"
            "1 form box 0.00 0.00 0.00 0.00 fill none stroke none alpha 1.00 1.00 blend Normal "
            "clip 1 0 0.00 0.00 10.00 10.00 objects 0 matrix [1 0 0 1 0 0] formbox 0.00 0.00 10.00 10.00\n");
}

// The lines of a listing, each cut to its first words.
std::vector<std::string> Kinds(const std::string& listing) {
  std::vector<std::string> kinds;
  size_t start = 0;
  while (start < listing.size()) {
    // Each line must end with a newline, since start moves on to the position after it.
    const size_t end = listing.find('\n', start);
    const std::string line = listing.substr(start, end - start);
    // Finds the second space, so "0 path box 9.50" is cut to "0 path".
    const size_t space = line.find(' ', line.find(' ') + 1);
    kinds.push_back(line.substr(0, space));
    start = end + 1;
  }
  return kinds;
}

TEST_F(ContentPageTest, ClippingAndColours) {
  const std::string resources =
      "<< /ColorSpace << /DefaultRGB [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] >> >>";
  // Two cases by number: 5 to 15 under a scale of 2 gives the clip 10 to 30, and of 9 0 0 0 1 the
  // sc operator drops the 9 and takes 0 0 0 1, black.
  struct Case {
    const char* content;
    const char* expected;  // a part of the listing
  } cases[] = {
      // W n without a path clips everything away.
      {"W n 0 0 1 1 re f", "clip 1 0 0.00 0.00 0.00 0.00"},
      {"5 5 10 10 re W n 0 0 1 1 re f", "clip 1 0 5.00 5.00 15.00 15.00"},
      // W f fills and clips to the same path.
      {"5 5 10 10 re W f 0 0 1 1 re f",
       "mode 2 stroke 0 points 5\n0 path box 0.00 0.00 1.00 1.00 fill 000000 stroke 000000 "
       "alpha 1.00 1.00 blend Normal clip 1 0 5.00 5.00 15.00 15.00"},
      // The clip is kept in page space.
      {"2 0 0 2 0 0 cm 5 5 10 10 re W n 0 0 1 1 re f", "clip 1 0 10.00 10.00 30.00 30.00"},
      // The last four operands of sc on DeviceCMYK; the default space of
      // DeviceRGB from the resources.
      {"/DeviceCMYK cs 9 0 0 0 1 sc 0 0 1 1 re f", "fill 000000"},
      {"/DeviceRGB cs 0 0 1 sc 0 0 1 1 re f", "fill 0000ff"},
      {"0 1 0 RG 0 0 m 1 1 l S", "stroke 00ff00"},
      {"0 0 0 1 k 0 0 1 1 re f", "fill 000000"},
  };
  for (const Case& c : cases) {
    ParsedPage parsed(ContentPdf({c.content}, resources));
    EXPECT_NE(parsed.Listing().find(c.expected), std::string::npos)
        << c.content << "\n" << parsed.Listing();
  }
  // b* on a path already back at its start adds no point.
  ParsedPage closed(ContentPdf({"0 0 m 10 0 l 10 10 l 0 0 l b*"}));
  // Mode 1 is the even-odd fill of b*, where S gives 0 and f gives 2. The last l already returned
  // to 0 0, so closing leaves four points.
  EXPECT_NE(closed.Listing().find("mode 1 stroke 1 points 4"), std::string::npos)
      << closed.Listing();
}

TEST_F(ContentPageTest, StateNestingIsBounded) {
  // Goes 500 past the limit, so not every q can be saved. The same number of Q must still lead
  // back to the first state: the fill inside is green and the one after it is red.
  const int depth = vz::ContentInterpreter::kMaxStateDepth + 500;
  std::string content = "1 0 0 rg ";
  for (int i = 0; i < depth; ++i) content += "q ";
  content += "0 1 0 rg 0 0 1 1 re f ";
  for (int i = 0; i < depth; ++i) content += "Q ";
  content += "0 0 1 1 re f";
  ParsedPage parsed(ContentPdf({content}));
  EXPECT_EQ(Kinds(parsed.Listing()), (std::vector<std::string>{"0 path", "0 path"}));
  const std::string listing = parsed.Listing();
  EXPECT_LT(listing.find("fill 00ff00"), listing.find("fill ff0000")) << listing;
}

TEST_F(ContentPageTest, ImagesShareTheirDescriptor) {
  const std::string image = StreamBody("/Subtype /Image /Width 2 /Height 2 "
                                       "/ColorSpace /DeviceGray /BitsPerComponent 8",
                                       "abcd");
  const std::string form = StreamBody("/Subtype /Form /BBox [0 0 1 1] /Resources "
                                      "<< /XObject << /Im0 22 0 R >> >>",
                                      "/Im0 Do");
  const std::string mask =
      StreamBody("/Subtype /Image /Width 16 /Height 1 /ImageMask true", "ab");
  // The matrix maps the unit square to x 10 to 110 and y 20 to 70, the box of the images drawn on
  // the page itself. /Im0 means object 20 on the page but object 22 inside the form, so
  // remembering images by name alone would give the form the wrong one.
  ParsedPage parsed(ContentPdf({"100 0 0 50 10 20 cm /Im0 Do /Im0 Do /F0 Do /Im1 Do"},
                               "<< /XObject << /Im0 20 0 R /F0 21 0 R /Im1 22 0 R >> >>",
                               {{20, image}, {21, form}, {22, mask}}));
  const std::string listing = parsed.Listing();
  EXPECT_EQ(Kinds(listing), (std::vector<std::string>{"0 image", "0 image", "0 form", "1 image",
                                                      "0 image"}));
  EXPECT_NE(listing.find("0 image box 10.00 20.00 110.00 70.00 fill none"), std::string::npos)
      << listing;
  // The form's image is its own resource, not the page's last image; a
  // stencil mask carries the fill colour (in a form, the form's own, unset).
  EXPECT_NE(listing.find("1 image box 0.00 0.00 1.00 1.00 fill none stroke none alpha 1.00 "
                         "1.00 blend Normal clip 1 0 0.00 0.00 1.00 1.00 size 16 1 format mask1 mask 1 obj 22"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("0 image box 10.00 20.00 110.00 70.00 fill 000000 stroke 000000 alpha "
                         "1.00 1.00 blend Normal clip 0 0 size 16 1 format mask1 mask 1 obj 22"),
            std::string::npos)
      << listing;
  const vz::PtrList& objects = parsed.page.GetObjectList();
  vz::Position position = objects.GetHeadPosition();
  const auto* first = static_cast<const vz::ImageObject*>(objects.GetNext(position));
  const auto* second = static_cast<const vz::ImageObject*>(objects.GetNext(position));
  // Compared by address: drawing /Im0 twice gives two image objects with one descriptor between
  // them.
  EXPECT_EQ(first->GetDescriptor(), second->GetDescriptor());
}

// The same image drawn again right after becomes another placement of the existing object. The
// matrix may differ, as each placement keeps its own, but a new clip, a changed graphics state or
// an object in between starts a new one, since merging across it could change what is painted.
TEST_F(ContentPageTest, InlineImagesMergeOnlyInTheSameState) {
  const std::string image = "BI /W 2 /H 2 /BPC 8 /CS /G ID abcd EI ";
  const std::string mask = "BI /W 8 /H 1 /IM true ID a EI ";
  struct Case {
    std::string content;
    std::vector<std::string> kinds;
    const char* placements;
  } cases[] = {
      {image + "q 1 0 0 1 5 5 cm " + image + "Q " + image, {"0 inline"}, "placements 3"},
      {image + "0 0 1 1 re f " + image, {"0 inline", "0 path", "0 inline"}, "placements 1"},
      {image + "/G0 gs " + image, {"0 inline", "0 inline"}, "placements 1"},
      {image + "0 0 5 5 re W n " + image, {"0 inline", "0 inline"}, "placements 1"},
      // The fill colour matters to a mask only.
      {image + "0.5 g " + image, {"0 inline"}, "placements 2"},
      {mask + "0.5 g " + mask, {"0 inline", "0 inline"}, "placements 1"},
      {mask + mask, {"0 inline"}, "placements 2"},
      // Other data or another dictionary is another image.
      {image + "BI /W 2 /H 2 /BPC 8 /CS /G ID abce EI", {"0 inline", "0 inline"}, "placements 1"},
      // An inline image inside an array is read as one, and owned once.
      {"[ " + image + "] " + image, {"0 inline"}, "placements 2"},
      // One that never ends is dropped with the stream.
      {image + "BI /W 2 /H 2", {"0 inline"}, "placements 1"},
  };
  for (const Case& c : cases) {
    // G0 sets just the stroke alpha, and even that prevents a merge.
    ParsedPage parsed(ContentPdf({c.content}, "<< /ExtGState << /G0 << /CA 0.5 >> >> >>"));
    EXPECT_EQ(Kinds(parsed.Listing()), c.kinds) << c.content << "\n" << parsed.Listing();
    EXPECT_NE(parsed.Listing().find(c.placements), std::string::npos) << c.content;
  }
  // The second placement starts at 2 * 10 = 20 and 3 * 10 = 30, since the new cm acts inside the
  // first. The box joins 0 to 10 on both axes with 20 to 30 and 30 to 40, giving 0 0 30 40.
  ParsedPage boxed(ContentPdf({"10 0 0 10 0 0 cm " + image + "1 0 0 1 2 3 cm " + image}));
  EXPECT_NE(boxed.Listing().find("0 inline box 0.00 0.00 30.00 40.00 fill none stroke none alpha "
                                 "1.00 1.00 blend Normal clip 0 0 size 2 2 format 8bpp "
                                 "placements 2 [10 0 0 10 0 0] [10 0 0 10 20 30]"),
            std::string::npos)
      << boxed.Listing();
  // A colour space the resources lack makes the image a mask in the fill
  // colour; one they have is copied into the image.
  ParsedPage spaces(ContentPdf(
      {"0 0 1 rg BI /W 8 /H 1 /BPC 1 /CS /Missing ID a EI BI /W 2 /H 1 /BPC 8 /CS /P ID ab EI"},
      "<< /ColorSpace << /P [/Indexed /DeviceRGB 255 <" + std::string(1536, 'f') + ">] >> >>"));
  EXPECT_NE(spaces.Listing().find("fill 0000ff stroke 000000 alpha 1.00 1.00 blend Normal clip 0 "
                                  "0 size 8 1 format mask1"),
            std::string::npos)
      << spaces.Listing();
  // The palette of /P has 1536 hex digits, which make 768 bytes, three for each of its 256
  // entries. It loads, so the image stays 8bpp and carries no fill colour.
  EXPECT_NE(spaces.Listing().find("fill none stroke none alpha 1.00 1.00 blend Normal clip 0 0 "
                                  "size 2 1 format 8bpp"),
            std::string::npos)
      << spaces.Listing();
}

TEST(InlineImageDictionary, AbbreviationsExpandAndKeysStayKeys) {
  vz::PdfDictionary* dict = vz::ContentSyntaxMachine::ParseInlineImageDict(
      "/F [/Fl /AHx] /BPC 8 /CS [/I /RGB 1 <00ff00ff00ff>] /W 2 /H 1 /D [1 0] /IM false");
  ASSERT_NE(dict, nullptr);
  // Rewrites the dictionary in place: short keys get their full names, and short names in values
  // are expanded too, inside arrays as well. What a name becomes depends on its position: /F as a
  // key is Filter, and /Fl as a value is FlateDecode.
  vz::ExpandInlineImageDict(dict);
  EXPECT_EQ(dict->GetInteger("BitsPerComponent"), 8);
  EXPECT_EQ(dict->GetInteger("Width"), 2);
  EXPECT_EQ(dict->GetInteger("Height"), 1);
  EXPECT_FALSE(dict->KeyExist("BPC"));
  vz::PdfArray* filters = dict->GetArray("Filter");
  ASSERT_NE(filters, nullptr);
  EXPECT_EQ(filters->GetString(0), "FlateDecode");
  EXPECT_EQ(filters->GetString(1), "ASCIIHexDecode");
  vz::PdfArray* space = dict->GetArray("ColorSpace");
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetString(0), "Indexed");
  EXPECT_EQ(space->GetString(1), "DeviceRGB");
  EXPECT_NE(dict->GetArray("Decode"), nullptr);
  EXPECT_TRUE(dict->KeyExist("ImageMask"));
  // The test owns the parsed dictionary and releases it here; the arrays fetched above belong to
  // it and are not released on their own.
  vz::PdfObject::Release(dict);
}

TEST_F(ContentPageTest, FormChainsEndAtTheDepthLimit) {
  // Forms 20, 21, ... each draw the next one.
  const int forms = vz::ContentInterpreter::kMaxFormDepth + 8;
  std::map<int, std::string> objects;
  for (int i = 0; i < forms; ++i) {
    objects[20 + i] = StreamBody("/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X " +
                                     std::to_string(21 + i) + " 0 R >> >>",
                                 "0 0 1 1 re f /X Do");
  }
  ParsedPage parsed(ContentPdf({"/X Do"}, "<< /XObject << /X 20 0 R >> >>", objects));
  const std::vector<std::string> kinds = Kinds(parsed.Listing());
  ASSERT_FALSE(kinds.empty());
  // Form 20 is at level 0 and its path at level 1, so the deepest form still drawn has its path at
  // level kMaxFormDepth. The next form is not listed at all, or the last line would be a form.
  EXPECT_EQ(kinds.back(), std::to_string(vz::ContentInterpreter::kMaxFormDepth) + " path");
}

// Text-only parsing skips images, paths and shadings but still draws forms,
// whose text is the page's text too.
TEST_F(ContentPageTest, TextOnlyParsesFormsAndSkipsImages) {
  const std::string image = StreamBody("/Subtype /Image /Width 1 /Height 1 "
                                       "/ColorSpace /DeviceGray /BitsPerComponent 8",
                                       "a");
  // The form has no Resources, so /Im0 and /T0 inside it come from the page.
  const std::string form = StreamBody("/Subtype /Form /BBox [0 0 100 100]",
                                      "0 0 5 5 re f /Im0 Do BT /T0 10 Tf (in form) Tj ET");
  const std::string resources =
      "<< /XObject << /Im0 20 0 R /F0 21 0 R >> /Font << /T0 << /Type /Font /Subtype /Type1 "
      "/BaseFont /Helvetica >> >> >>";
  const std::string content =
      "/Im0 Do /Im0 Do 0 0 1 1 re f BI /W 1 /H 1 /BPC 8 /CS /G ID a EI /F0 Do "
      "BT /T0 10 Tf (on page) Tj ET";
  vz::ParseOptions textOnly;
  textOnly.textOnly = 1;
  ParsedPage parsed(ContentPdf({content}, resources, {{20, image}, {21, form}}), nullptr,
                    &textOnly);
  // The inline image stays even in text-only parsing, while the /Im0 draws and the paths are gone
  // on both levels. The form's text has level 1 and comes before the page's own, in drawing order.
  EXPECT_EQ(Kinds(parsed.Listing()),
            (std::vector<std::string>{"0 inline", "0 form", "1 text", "0 text"}))
      << parsed.Listing();
  ParsedPage everything(ContentPdf({content}, resources, {{20, image}, {21, form}}));
  EXPECT_EQ(Kinds(everything.Listing()),
            (std::vector<std::string>{"0 image", "0 image", "0 path", "0 inline", "0 form",
                                      "1 path", "1 image", "1 text", "0 text"}))
      << everything.Listing();
}

TEST_F(ContentPageTest, MissingResourcesSkipTheirOperator) {
  // An operator with an unknown name is skipped and parsing goes on, so rg after the failed cs
  // still sets red.
  ParsedPage parsed(ContentPdf({"/Nope Do /Nope gs /Nope cs 1 0 0 rg /Nope sh 0 0 1 1 re f"}));
  EXPECT_EQ(parsed.status, vz::ProgressiveStatus::Done);
  EXPECT_EQ(Kinds(parsed.Listing()), (std::vector<std::string>{"0 path"}));
  EXPECT_NE(parsed.Listing().find("fill ff0000"), std::string::npos);
}

}  // namespace
}  // namespace vz_test

namespace vz_test {
namespace {

// An axial shading's box is the clip, or the whole 200 by 200 page without one. A mesh is bounded
// by its points as well: doubled by the matrix, 10 to 50 and 10 to 60 become 20 to 100 and 20 to
// 120, and the clip 0 0 30 100 cuts that to 20 20 30 100.
TEST_F(ContentPageTest, ShadingsAreBoundedByTheClipAndTheirMesh) {
  const std::string axial =
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 "
      "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
  // One triangle (10, 10), (50, 10), (10, 60): flag, x, y and gray, a byte each.
  const std::string mesh = StreamBody(
      "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
      "/BitsPerFlag 8 /Decode [0 255 0 255 0 1]",
      std::string("\x00\x0a\x0a\x00\x00\x32\x0a\x80\x00\x0a\x3c\xff", 12));
  // The mesh data contains zero bytes, so its string is built with an explicit length of 12;
  // without it the text would end before the first byte. Its Decode maps 0 to 255 onto itself, so
  // coordinate bytes are used as they are.
  struct Case {
    const char* content;
    // The whole listing is compared here, so an empty string means that no object was made.
    const char* expected;
  } cases[] = {
      {"/Ax sh", "0 shading box 0.00 0.00 200.00 200.00 fill none stroke none alpha 1.00 1.00 "
                 "blend Normal clip 0 0 type 2\n"},
      // The clip stays, even a rectangle holding the whole shading.
      {"0 0 30 100 re W n /Ax sh", "0 shading box 0.00 0.00 30.00 100.00 fill none stroke none "
                                   "alpha 1.00 1.00 blend Normal clip 1 0 0.00 0.00 30.00 100.00 "
                                   "type 2\n"},
      {"/Mesh sh", "0 shading box 10.00 10.00 50.00 60.00 fill none stroke none alpha 1.00 1.00 "
                   "blend Normal clip 0 0 type 4\n"},
      {"0 0 30 100 re W n 2 0 0 2 0 0 cm /Mesh sh",
       "0 shading box 20.00 20.00 30.00 100.00 fill none stroke none alpha 1.00 1.00 blend Normal "
       "clip 1 0 0.00 0.00 30.00 100.00 type 4\n"},
      // Not a shading, or one that does not load: nothing.
      {"/Bad sh /Nope sh", ""},
  };
  for (const Case& c : cases) {
    ParsedPage parsed(ContentPdf({c.content},
                                 "<< /Shading << /Ax " + axial +
                                     " /Mesh 20 0 R /Bad << /ShadingType 9 >> >> >>",
                                 {{20, mesh}}));
    EXPECT_EQ(parsed.Listing(), c.expected) << c.content;
  }
}

}  // namespace
}  // namespace vz_test
