// Images drawn from real content: a 2 x 2 image under every quarter turn and
// mirror, stencil masks in the fill colour, soft-masked images, images the
// engine cannot decode, and images scaled far beyond the page.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::ContentPage;
using testing_util::PagePixel;
using testing_util::kRed;
using testing_util::kWhite;

using ImageRenderTest = testing_util::EngineModulesTest;

// Colours are 0xAARRGGBB and opaque, the layout PagePixel results are compared in.
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// Top row red, green; bottom row blue, yellow.
const char kQuadrantSamples[] = "ff0000 00ff00 0000ff ffff00>";
// Indexed by row from the top, then by column from the left, in the order of the samples above.
const uint32_t kQuadrants[2][2] = {{kRed, kGreen}, {kBlue, kYellow}};

// The tests pass such bodies to ContentPage, where the first becomes object 5 and the second
// object 6; the resource dictionaries refer to them by these numbers.
std::string QuadrantImage() {
  return vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      kQuadrantSamples);
}

// The numbers are the operands of cm: a point (u, v) of the unit square lands at x = m0 * u + m2 *
// v + m4 and y = m1 * u + m3 * v + m5. The quarter turn thus takes (0, 0) to (30, 10) and (1, 0)
// to (30, 30).
struct Placement {
  const char* name;
  float m[6];
};

// Every matrix maps the unit square onto (10, 10)-(30, 30).
const Placement kPlacements[] = {
    {"upright", {20, 0, 0, 20, 10, 10}},
    {"mirrored left to right", {-20, 0, 0, 20, 30, 10}},
    {"upside down", {20, 0, 0, -20, 10, 30}},
    {"half turn", {-20, 0, 0, -20, 30, 30}},
    {"quarter turn", {0, 20, -20, 0, 30, 10}},
    {"three quarter turn", {0, -20, 20, 0, 10, 30}},
    {"quarter turn mirrored", {0, 20, 20, 0, 10, 10}},
};

std::string MatrixText(const float m[6]) {
  std::string text;
  // std::to_string writes plain decimals and no exponent, which PDF numbers do not allow.
  for (int i = 0; i < 6; ++i) text += std::to_string(m[i]) + " ";
  return text + "cm ";
}

// The image colour at page point (x, y) through m, found by inverting it.
uint32_t ExpectedQuadrant(const float m[6], double x, double y) {
  // For the upright placement det is 400, and the point (15, 25) gives u = 5 * 20 / 400 = 0.25 and
  // v = 15 * 20 / 400 = 0.75. That is the left half of the top row, so red.
  const double det = m[0] * m[3] - m[1] * m[2];
  const double dx = x - m[4], dy = y - m[5];
  const double u = (m[3] * dx - m[2] * dy) / det;
  const double v = (m[0] * dy - m[1] * dx) / det;
  if (u < 0 || u > 1 || v < 0 || v > 1) return kWhite;
  // v grows upwards while the sample rows run downwards, so a v above one half means row 0.
  return kQuadrants[v > 0.5 ? 0 : 1][u < 0.5 ? 0 : 1];
}

// Compares all 1600 pixels at their centres. The quadrant edges lie on the whole numbers 10, 20
// and 30, so no centre falls on an edge and the colours can be compared exactly.
void ExpectQuadrants(Bitmap* image, const float m[6], const char* name) {
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(ExpectedQuadrant(m, x + 0.5, y + 0.5), PagePixel(image, x, y))
          << name << " at " << x << "," << y;
    }
  }
}

TEST_F(ImageRenderTest, QuarterTurnsAndMirrorsAreExact) {
  for (const Placement& placement : kPlacements) {
    ContentPage xobject(40, "q " + MatrixText(placement.m) + "/Im1 Do Q",
                        "/XObject << /Im1 5 0 R >>", {QuadrantImage()});
    testing_util::BitmapPtr image = xobject.Render();
    ASSERT_TRUE(image);
    ExpectQuadrants(image.get(), placement.m, placement.name);

    // The same samples as an inline image with the abbreviated keys; it must give the same page as
    // the XObject.
    ContentPage inlined(40, "q " + MatrixText(placement.m) +
                                "BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID " + kQuadrantSamples +
                                " EI Q");
    image = inlined.Render();
    ASSERT_TRUE(image);
    ExpectQuadrants(image.get(), placement.m, placement.name);
  }
}

// Samples missing from the end of the data leave their rows white, upright
// (sampled straight from the data) and turned (through the loader).
TEST_F(ImageRenderTest, RowsMissingFromTheDataStayWhite) {
  // The dictionary promises 12 bytes of samples, but the data holds only the 6 of the top row.
  const std::string topRowOnly = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      "ff0000 00ff00>");
  // Upright, half turn and quarter turn.
  for (const Placement& placement : {kPlacements[0], kPlacements[3], kPlacements[4]}) {
    ContentPage page(40, "q " + MatrixText(placement.m) + "/Im1 Do Q",
                     "/XObject << /Im1 5 0 R >>", {topRowOnly});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        uint32_t expected = ExpectedQuadrant(placement.m, x + 0.5, y + 0.5);
        // Blue and yellow are the bottom row, the one that is missing.
        if (expected == kBlue || expected == kYellow) expected = kWhite;
        ASSERT_EQ(expected, PagePixel(image.get(), x, y))
            << placement.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(ImageRenderTest, ColourSpacesOfUprightImages) {
  // The CMYK sample has full magenta and yellow, which makes red; the index 01 picks the second
  // palette entry, 00ff00.
  const struct {
    const char* space;
    const char* samples;
    uint32_t expected;
  } cases[] = {
      {"/DeviceGray", "80>", 0xFF808080},
      {"/DeviceCMYK", "00ffff00>", kRed},
      {"[/Indexed /DeviceRGB 1 <ff000000ff00>]", "01>", kGreen},
      {"[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]", "0000ff>", kBlue},
  };
  for (const auto& c : cases) {
    const std::string body = vz_test::StreamBody(
        std::string("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                    "/Filter /ASCIIHexDecode /ColorSpace ") +
            c.space,
        c.samples);
    // An upright and a turned placement, because the two are drawn by different routes and both
    // must convert the colours.
    for (const char* placement : {"20 0 0 20 10 10 cm", "0 20 -20 0 30 10 cm"}) {
      ContentPage page(40, std::string("q ") + placement + " /Im1 Do Q",
                       "/XObject << /Im1 5 0 R >>", {body});
      testing_util::BitmapPtr image = page.Render();
      ASSERT_TRUE(image);
      const uint32_t got = PagePixel(image.get(), 20, 20);
      // Goes through blue, green and red and allows each a difference of 2 for rounding in the
      // conversion; alpha is left out.
      for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR(static_cast<int>((c.expected >> shift) & 0xFF),
                    static_cast<int>((got >> shift) & 0xFF), 2)
            << c.space << " " << placement;
      }
    }
  }
}

TEST_F(ImageRenderTest, ThinLinesOfAShrunkImageStayVisible) {
  // A scanned-page sort of image: 80 x 80 white with one black column (41)
  // and one black row (41), shrunk fourfold. Sampled every fourth pixel both
  // lines would fall between the samples and vanish.
  std::string rows;
  // A row is 80 bits, or 20 hex digits. The byte BF is 1011 1111 and follows five bytes of FF, so
  // its clear bit is column 5 * 8 + 1 = 41.
  for (int y = 0; y < 80; ++y) rows += y == 41 ? "00000000000000000000" : "FFFFFFFFFFBFFFFFFFFF";
  const std::string lines = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 80 /Height 80 /ColorSpace /DeviceGray "
      "/BitsPerComponent 1 /Filter /ASCIIHexDecode",
      rows + ">");
  ContentPage page(40, "q 20 0 0 20 10 10 cm /Im1 Do Q", "/XObject << /Im1 5 0 R >>", {lines});
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  int greyInColumn = 0, greyInRow = 0;
  for (int x = 10; x < 30; ++x) {
    for (int y = 10; y < 30; ++y) {
      // A pixel averages four samples across, so a line one sample wide gives about 255 * 3 / 4 =
      // 191, well under 224, while white stays above it.
      if ((PagePixel(image.get(), x, y) & 0xFF) >= 224) continue;
      // Column 41 falls into pixel 41 / 4 = 10 from the image's left edge at 10, so x is 20. Row
      // 41 is likewise the tenth below the top pixel row, 29, so y is 19.
      if (x == 20) ++greyInColumn;
      if (y == 19) ++greyInRow;
    }
  }
  // Most of the 20 pixels along a line must be dark, not every one, which leaves room at the ends.
  EXPECT_GE(greyInColumn, 15);
  EXPECT_GE(greyInRow, 15);
  EXPECT_EQ(kWhite, PagePixel(image.get(), 12, 12));
}

TEST_F(ImageRenderTest, RotatedImageKeepsItsColoursInside) {
  // 30 degrees about the page centre; pixels well inside each quadrant.
  const double angle = 30 * 3.14159265358979 / 180;
  const float c = static_cast<float>(20 * std::cos(angle)), s = static_cast<float>(20 * std::sin(angle));
  // The offsets put the image's centre on the page's centre: (0.5, 0.5) maps to x = (c - s) / 2 +
  // 20 - (c - s) / 2 = 20, and y works out the same way.
  const float m[6] = {c, s, -s, c, 20 - (c - s) / 2, 20 - (s + c) / 2};
  ContentPage page(40, "q " + MatrixText(m) + "/Im1 Do Q", "/XObject << /Im1 5 0 R >>",
                   {QuadrantImage()});
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  // Quadrant centres in image space, as far from the colour borders and the slanted outer edges as
  // possible.
  const double points[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (const auto& p : points) {
    const double x = m[0] * p[0] + m[2] * p[1] + m[4], y = m[1] * p[0] + m[3] * p[1] + m[5];
    EXPECT_EQ(ExpectedQuadrant(m, x, y),
              PagePixel(image.get(), static_cast<int>(x), static_cast<int>(y)))
        << p[0] << "," << p[1];
  }
  // The page corner is about 27 pixels from the centre, and the image reaches only half its
  // diagonal, about 14.
  EXPECT_EQ(kWhite, PagePixel(image.get(), 1, 1));
}

// A stencil paints where its samples are 0, in the fill colour and alpha.
TEST_F(ImageRenderTest, StencilMaskPaintsTheFillColourAtItsAlpha) {
  // 0x40 is 0100 0000, and only the first two bits are pixels.
  const std::string stencil =
      "BI /W 2 /H 1 /IM true /BPC 1 /F /AHx ID 40> EI";  // left 0 (paint), right 1
  const struct {
    const char* name;
    const char* placement;
  } cases[] = {{"upright", "20 0 0 20 10 10 cm "}, {"turned", "0 20 -20 0 30 10 cm "}};
  for (const auto& c : cases) {
    // The colour and the alpha are set before q, so the stencil has to take both from the graphics
    // state in force when it is drawn.
    ContentPage page(40, std::string("/GS1 gs 1 0 0 rg q ") + c.placement + stencil + " Q",
                     "/ExtGState << /GS1 << /ca 0.5 >> >>");
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    // Red at alpha 127 over white.
    const uint32_t half = 0xFFFF8080;
    // Alpha 127 leaves 255 - 127 = 128, or 0x80, of the white in green and blue, while red stays
    // full.
    if (std::string(c.name) == "upright") {
      EXPECT_EQ(half, PagePixel(image.get(), 15, 20)) << c.name;
      EXPECT_EQ(kWhite, PagePixel(image.get(), 25, 20)) << c.name;
    } else {
      // After the quarter turn u runs up the page, so the painted left half becomes the lower one:
      // y = 15 is painted and y = 25 is not.
      EXPECT_EQ(half, PagePixel(image.get(), 20, 15)) << c.name;
      EXPECT_EQ(kWhite, PagePixel(image.get(), 20, 25)) << c.name;
    }
  }
}

TEST_F(ImageRenderTest, ImageAtHalfFillAlphaBlends) {
  const std::string red = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      "ff0000>");
  for (const char* placement : {"20 0 0 20 10 10 cm", "0 20 -20 0 30 10 cm"}) {
    // The key ca is the alpha for fills, which applies to images as well. The XObject and the
    // inline form must blend alike, upright and turned.
    ContentPage xobject(40, std::string("/GS1 gs q ") + placement + " /Im1 Do Q",
                        "/XObject << /Im1 5 0 R >> /ExtGState << /GS1 << /ca 0.5 >> >>", {red});
    ContentPage inlined(40, std::string("/GS1 gs q ") + placement +
                                " BI /W 1 /H 1 /CS /RGB /BPC 8 /F /AHx ID ff0000> EI Q",
                        "/ExtGState << /GS1 << /ca 0.5 >> >>");
    for (ContentPage* page : {&xobject, &inlined}) {
      testing_util::BitmapPtr image = page->Render();
      ASSERT_TRUE(image);
      EXPECT_EQ(0xFFFF8080, PagePixel(image.get(), 20, 20)) << placement;
    }
  }
}

TEST_F(ImageRenderTest, SoftMaskedImageShowsWhereTheMaskIsOn) {
  // Both pixels are red, so a difference between the halves can come only from the mask, object 6.
  const std::string masked = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /SMask 6 0 R /Filter /ASCIIHexDecode",
      "ff0000 ff0000>");
  // FF shows the left pixel in full and 00 hides the right one.
  const std::string smask = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      "ff00>");
  for (const char* placement : {"20 0 0 20 10 10 cm", "-20 0 0 20 30 10 cm"}) {
    ContentPage page(40, std::string("q ") + placement + " /Im1 Do Q",
                     "/XObject << /Im1 5 0 R >>", {masked, smask});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    // Only the mirrored placement starts with a minus sign. It swaps the halves, so the visible
    // one moves from x = 13 to x = 27.
    const bool mirrored = placement[0] == '-';
    EXPECT_EQ(mirrored ? kWhite : kRed, PagePixel(image.get(), 13, 20)) << placement;
    EXPECT_EQ(mirrored ? kRed : kWhite, PagePixel(image.get(), 27, 20)) << placement;
  }
}

// JPX and JBIG2 have no decoder: the page stays white and the render ends.
TEST_F(ImageRenderTest, UndecodableImagesLeaveWhite) {
  for (const char* filter : {"/JPXDecode", "/JBIG2Decode"}) {
    const std::string image = vz_test::StreamBody(
        std::string("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                    "/BitsPerComponent 8 /Filter ") +
            filter,
        "not really an image");
    // The image covers the whole page, so anything painted for it would show in some pixel.
    ContentPage page(20, "q 20 0 0 20 0 0 cm /Im1 Do Q", "/XObject << /Im1 5 0 R >>", {image});
    testing_util::BitmapPtr bitmap = page.Render();
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(kWhite, PagePixel(bitmap.get(), x, y)) << filter;
  }
}

// A one-pixel image blown up to billions of device pixels, upright, turned,
// and sheared to a sliver: drawn within the page, never as a whole.
TEST_F(ImageRenderTest, HugelyScaledImagesAreDrawnWithinThePage) {
  // The first three placements surround the page on all sides. In the third, page point (0, 0) has
  // u and v both near 5 / 14 = 0.36, well inside the image. The last one only has to come back
  // with a bitmap, since where its sliver falls is not checked.
  const struct {
    const char* placement;
    bool coversPage;
  } cases[] = {
      {"10000000 0 0 10000000 -5000000 -5000000 cm", true},
      {"-10000000 0 0 -10000000 5000000 5000000 cm", true},
      {"7000000 7000000 -7000000 7000000 20 -5000000 cm", true},
      {"100000000 100000000 100000000 100000001 -100000000 -100000000 cm", false},
  };
  const std::string red = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      "ff0000>");
  for (const auto& c : cases) {
    ContentPage page(40, std::string("q ") + c.placement + " /Im1 Do Q",
                     "/XObject << /Im1 5 0 R >>", {red});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    if (c.coversPage) {
      // The image has a single colour, so two opposite corners are enough to show that the page is
      // covered.
      EXPECT_EQ(kRed, PagePixel(image.get(), 0, 0)) << c.placement;
      EXPECT_EQ(kRed, PagePixel(image.get(), 39, 39)) << c.placement;
    }
  }
}

// An image claiming a million by a million pixels with one pixel of data:
// drawn (white past its data) without decoding or holding it whole.
TEST_F(ImageRenderTest, ImagesFarLargerThanTheirDataEnd) {
  // Held whole, the samples would take 1000000 * 1000000 * 3 bytes, about three terabytes.
  const std::string huge = vz_test::StreamBody(
      "/Type /XObject /Subtype /Image /Width 1000000 /Height 1000000 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
      "ff0000>");
  // Upright, quarter turn and a slanted placement, so that none of these ways of drawing depends
  // on the claimed size.
  for (const char* placement : {"40 0 0 40 0 0 cm", "0 40 -40 0 40 0 cm", "30 20 -20 30 25 0 cm"}) {
    ContentPage page(40, std::string("q ") + placement + " /Im1 Do Q",
                     "/XObject << /Im1 5 0 R >>", {huge});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    // The one pixel with data covers a tiny fraction of a device pixel in a corner of the image,
    // so the page centre lies far past the data.
    EXPECT_EQ(kWhite, PagePixel(image.get(), 20, 20)) << placement;
  }
}

}  // namespace
}  // namespace vz
