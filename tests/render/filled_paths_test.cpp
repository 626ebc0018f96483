// Filled paths from real content, parsed and drawn by the progressive
// renderer, against pixels worked out here: rectangles, a star under both
// fill rules, nested forms, transparency groups, Multiply and an empty clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::ContentPage;
using testing_util::FormBody;
using testing_util::PagePixel;

using testing_util::kBlue;
using testing_util::kRed;
using testing_util::kWhite;

using FilledPathsTest = testing_util::EngineModulesTest;

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Each channel within tolerance levels.
::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance = 1) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(Channel(expected, shift) - Channel(actual, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(FilledPathsTest, RectanglesCoverWholePixels) {
  ContentPage page(40, "1 0 0 rg 10 10 20 5 re f  0 0 1 rg 2 0 0 2 0 0 cm 1 15 3 2 re f");
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      uint32_t expected = kWhite;
      if (x >= 10 && x < 30 && y >= 10 && y < 15) expected = kRed;
      if (x >= 2 && x < 8 && y >= 30 && y < 34) expected = kBlue;
      ASSERT_EQ(expected, PagePixel(image.get(), x, y)) << x << "," << y;
    }
  }
}

// The area of a convex polygon inside the unit pixel at (px, py).
double AreaInPixel(std::vector<std::pair<double, double>> polygon, double px, double py) {
  auto clip = [&polygon](auto inside, auto cross) {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const auto& a = polygon[i];
      const auto& b = polygon[(i + 1) % polygon.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    polygon = out;
  };
  auto clipX = [&](double edge, bool keepAbove) {
    clip([=](const auto& p) { return keepAbove ? p.first >= edge : p.first <= edge; },
         [=](const auto& a, const auto& b) {
           const double t = (edge - a.first) / (b.first - a.first);
           return std::make_pair(edge, a.second + t * (b.second - a.second));
         });
  };
  auto clipY = [&](double edge, bool keepAbove) {
    clip([=](const auto& p) { return keepAbove ? p.second >= edge : p.second <= edge; },
         [=](const auto& a, const auto& b) {
           const double t = (edge - a.second) / (b.second - a.second);
           return std::make_pair(a.first + t * (b.first - a.first), edge);
         });
  };
  clipX(px, true);
  clipX(px + 1, false);
  clipY(py, true);
  clipY(py + 1, false);
  double area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const auto& a = polygon[i];
    const auto& b = polygon[(i + 1) % polygon.size()];
    area += a.first * b.second - b.first * a.second;
  }
  return std::fabs(area) / 2;
}

TEST_F(FilledPathsTest, StarUnderBothFillRules) {
  // A pentagram drawn point to every second point: its five tips are inside
  // under both rules, the pentagon in the middle only under non-zero.
  const double kPi = 3.14159265358979323846;
  const double cx = 50.3, cy = 49.6, outer = 40;
  const double inner = outer * std::cos(72 * kPi / 180) / std::cos(36 * kPi / 180);
  auto at = [&](double radius, double degrees) {
    return std::make_pair(cx + radius * std::cos(degrees * kPi / 180),
                          cy + radius * std::sin(degrees * kPi / 180));
  };
  std::string path;
  for (int k = 0; k < 5; ++k) {
    const auto p = at(outer, 90 + 144 * k);
    path += std::to_string(p.first) + " " + std::to_string(p.second) + (k ? " l " : " m ");
  }
  path += "h ";
  std::vector<std::vector<std::pair<double, double>>> tips, pentagon(1);
  for (int k = 0; k < 5; ++k) {
    tips.push_back(
        {at(inner, 90 + 72 * k - 36), at(outer, 90 + 72 * k), at(inner, 90 + 72 * k + 36)});
    pentagon[0].push_back(at(inner, 90 + 36 + 72 * k));
  }
  for (const bool evenOdd : {false, true}) {
    SCOPED_TRACE(evenOdd ? "even-odd" : "non-zero");
    ContentPage page(100, "0 g " + path + (evenOdd ? "f*" : "f"));
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        // Like every scanline rasteriser, the driver's takes the winding
        // number times the area of each region in a pixel (the pentagon
        // winds twice), then clamps the sum (non-zero) or folds it (even-odd).
        double covered = 2 * AreaInPixel(pentagon[0], x, y);
        for (const auto& tip : tips) covered += AreaInPixel(tip, x, y);
        if (covered > 1) covered = evenOdd ? 2 - covered : 1;
        const int expected = static_cast<int>(std::lround(255 * (1 - covered)));
        const int actual = Channel(PagePixel(image.get(), x, y), 8);
        ASSERT_LE(std::abs(expected - actual), 2) << x << "," << y << " coverage " << covered;
      }
    }
    EXPECT_EQ(evenOdd ? kWhite : 0xFF000000u, PagePixel(image.get(), 50, 50));
  }
}

TEST_F(FilledPathsTest, NestedFormsPlaceTheirContentAndPassTheColourOn) {
  // Form 5 draws in the colour of the page's Do, sets blue, and draws form 6
  // 20 units to the right; form 6 has no colour of its own either.
  ContentPage page(
      60, "1 0 0 rg 1 0 0 1 10 10 cm /A Do", "/XObject << /A 5 0 R /B 6 0 R >>",
      {FormBody("0 0 10 10 re f 0 0 1 rg /B Do", "/Resources << /XObject << /B 6 0 R >> >>"),
       FormBody("0 0 10 10 re f", "/Matrix [1 0 0 1 20 0]")});
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  EXPECT_EQ(kRed, PagePixel(image.get(), 15, 15));
  EXPECT_EQ(kBlue, PagePixel(image.get(), 35, 15));
  EXPECT_EQ(kWhite, PagePixel(image.get(), 25, 15));
  EXPECT_EQ(kWhite, PagePixel(image.get(), 5, 5));
}

TEST_F(FilledPathsTest, HalfAlphaOnAGroupAndOnAFormThatIsNone) {
  // Red (0..20) and blue (10..30) overlap in 10..20. As a group the form is
  // composited once at half alpha; as a plain form each fill is half
  // transparent on its own.
  const std::string squares = "1 0 0 rg 0 0 20 20 re f 0 0 1 rg 10 10 20 20 re f";
  struct Case {
    const char* name;
    std::string extra;
    uint32_t redOnly, overlap;
  } cases[] = {
      {"group", "/Group << /S /Transparency >>", 0xFFFF8080, 0xFF8080FF},
      {"plain form", "", 0xFFFF8080, 0xFF8040BF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentPage page(40, "/Half gs /X Do",
                     "/XObject << /X 5 0 R >> /ExtGState << /Half << /ca 0.5 >> >>",
                     {FormBody(squares, c.extra)});
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(c.redOnly, PagePixel(image.get(), 5, 5)));
    EXPECT_TRUE(Near(c.overlap, PagePixel(image.get(), 15, 15)));
    EXPECT_TRUE(Near(0xFF8080FF, PagePixel(image.get(), 25, 25)));
    EXPECT_EQ(kWhite, PagePixel(image.get(), 35, 35));
  }
}

TEST_F(FilledPathsTest, MultiplyIsExact) {
  // The backdrop (0..30), then a Multiply fill (10..40): where it lies on
  // white it shows its own colour, over the backdrop the product / 255.
  ContentPage page(40, "0.8 0.4 0.2 rg 0 0 30 30 re f /M gs 0.5 1 0.25 rg 10 10 30 30 re f",
                   "/ExtGState << /M << /BM /Multiply >> >>");
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  const uint32_t backdrop = PagePixel(image.get(), 5, 5);
  const uint32_t source = PagePixel(image.get(), 35, 35);
  EXPECT_NE(kWhite, source);
  uint32_t expected = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8)
    expected |= static_cast<uint32_t>(Channel(backdrop, shift) * Channel(source, shift) / 255)
                << shift;
  EXPECT_EQ(expected, PagePixel(image.get(), 20, 20));
}

TEST_F(FilledPathsTest, FormOfHiddenOptionalContentIsSkipped) {
  // Group 7 is off in the default configuration, group 8 on.
  ContentPage page(40, "/Off Do /On Do", "/XObject << /Off 5 0 R /On 6 0 R >>",
                   {FormBody("1 0 0 rg 0 0 10 10 re f", "/OC 7 0 R"),
                    FormBody("0 0 1 rg 20 0 10 10 re f", "/OC 8 0 R"),
                    "<< /Type /OCG /Name (off) >>", "<< /Type /OCG /Name (on) >>"},
                   "/OCProperties << /OCGs [7 0 R 8 0 R] /D << /OFF [7 0 R] >> >>");
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  EXPECT_EQ(kWhite, PagePixel(image.get(), 5, 5));
  EXPECT_EQ(kBlue, PagePixel(image.get(), 25, 5));
}

TEST_F(FilledPathsTest, MarkedContentOfHiddenOptionalContentPaintsNothing) {
  // Group 5 is off, group 6 on. The colour set inside the hidden section
  // still holds after it; a visible section nested in a hidden one stays
  // hidden, and the section's end shows what follows again.
  ContentPage page(40,
                   "/OC /Off BDC 0 0 1 rg 0 0 10 10 re f /OC /On BDC 0 30 10 10 re f EMC EMC "
                   "20 0 10 10 re f /OC /On BDC /Tag BMC EMC 0 20 10 10 re f EMC",
                   "/Properties << /Off 5 0 R /On 6 0 R >>",
                   {"<< /Type /OCG /Name (off) >>", "<< /Type /OCG /Name (on) >>"},
                   "/OCProperties << /OCGs [5 0 R 6 0 R] /D << /OFF [5 0 R] >> >>");
  testing_util::BitmapPtr image = page.Render();
  ASSERT_TRUE(image);
  EXPECT_EQ(kWhite, PagePixel(image.get(), 5, 5));
  EXPECT_EQ(kWhite, PagePixel(image.get(), 5, 35));
  EXPECT_EQ(kBlue, PagePixel(image.get(), 25, 5));
  EXPECT_EQ(kBlue, PagePixel(image.get(), 5, 25));
}

TEST_F(FilledPathsTest, EmptyClipHidesWhatFollowsUntilRestored) {
  for (const char* clip : {"W n", "0 0 m W n", "0 0 0 0 re W n"}) {
    SCOPED_TRACE(clip);
    ContentPage page(
        40, std::string("q ") + clip + " 1 0 0 rg 0 0 40 40 re f Q 0 0 1 rg 0 0 10 10 re f");
    testing_util::BitmapPtr image = page.Render();
    ASSERT_TRUE(image);
    EXPECT_EQ(kWhite, PagePixel(image.get(), 20, 20));
    EXPECT_EQ(kBlue, PagePixel(image.get(), 5, 5));
  }
}

}  // namespace
}  // namespace vz
