#include "engine/render/agg_driver.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"
#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::Argb32;
using testing_util::BitmapPtr;
using testing_util::Byte;
using testing_util::CoveredArea;
using testing_util::DumpGrey;
using testing_util::Make;
using testing_util::MakeFilled;
using testing_util::SetCircle;
using testing_util::SetPath;
using testing_util::SetPolygon;

constexpr double kPi = 3.14159265358979;

// A Mask8 canvas with its driver: drawn coverage accumulates as bytes.
struct Canvas {
  explicit Canvas(int width, int height, BitmapFormat format = BitmapFormat::Mask8)
      : bitmap(Make(width, height, format)), driver(bitmap.get()) {}
  BitmapPtr bitmap;
  AggDriver driver;
};

TEST(AggDriverTest, CapabilitiesAndState) {
  struct Case {
    BitmapFormat format;
    int caps;
  } cases[] = {{BitmapFormat::Argb, 0x1F1}, {BitmapFormat::Rgb32, 0x1B1},
               {BitmapFormat::Rgb, 0x1B1}, {BitmapFormat::Mask8, 0x1B1}};
  for (const Case& c : cases) {
    Canvas canvas(7, 5, c.format);
    EXPECT_EQ(canvas.driver.GetCaps(kCapRenderCaps), c.caps);
    EXPECT_EQ(canvas.driver.GetCaps(kCapWidth), 7);
    EXPECT_EQ(canvas.driver.GetCaps(kCapHeight), 5);
    EXPECT_EQ(canvas.driver.GetCaps(kCapBitsPerPixel), BitmapFormatBpp(c.format));
    EXPECT_EQ(canvas.driver.GetCaps(kCapDeviceClass), kDeviceDisplay);
    EXPECT_EQ(canvas.driver.GetCaps(kCapPhysicalWidth), 0);
    EXPECT_EQ(canvas.driver.GetCaps(kCapPhysicalHeight), 0);
  }
  Canvas canvas(20, 20);
  canvas.driver.RestoreState();  // an empty stack: nothing happens
  EXPECT_EQ(canvas.driver.GetClipRegion(), nullptr);
  canvas.driver.SaveState();
  PathData rect;
  ASSERT_TRUE(rect.AppendRect(2, 3, 8, 9));
  canvas.driver.SetClipPathFill(rect, nullptr, kFillNonZero);
  canvas.driver.SaveState();
  PathData smaller;
  ASSERT_TRUE(smaller.AppendRect(4, 4, 6, 6));
  canvas.driver.SetClipPathFill(smaller, nullptr, kFillNonZero);
  IntRect box;
  canvas.driver.GetClipBox(box);
  EXPECT_EQ(box, (IntRect{4, 4, 6, 6}));
  canvas.driver.RestoreState();
  canvas.driver.GetClipBox(box);
  EXPECT_EQ(box, (IntRect{2, 3, 8, 9}));
  canvas.driver.RestoreState();
  EXPECT_EQ(canvas.driver.GetClipRegion(), nullptr);
  // Saved states still on the stack are freed with the driver (checked by the
  // sanitizer build).
  canvas.driver.SaveState();
  canvas.driver.SetClipPathFill(rect, nullptr, kFillNonZero);
  canvas.driver.SaveState();
}

TEST(AggDriverTest, FilledSquareAndCircleCoverTheirArea) {
  Canvas canvas(200, 200);
  // A square turned by 30 degrees, so that every edge is anti-aliased.
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  std::vector<std::pair<float, float>> corners;
  for (int i = 0; i < 4; ++i) {
    const double x = (i == 1 || i == 2) ? 40 : -40, y = i >= 2 ? 40 : -40;
    corners.push_back({static_cast<float>(100.3 + c * x - s * y),
                       static_cast<float>(100.7 + s * x + c * y)});
  }
  PathData square;
  SetPolygon(square, corners);
  canvas.driver.DrawPath(square, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  EXPECT_NEAR(CoveredArea(canvas.bitmap.get()), 6400, 6400 * 0.005);
  DumpGrey(canvas.bitmap.get(), "square");

  Canvas round(200, 200);
  PathData circle;
  SetCircle(circle, 99.6f, 100.2f, 70);
  round.driver.DrawPath(circle, nullptr, nullptr, 0xFFFFFFFF, 0, kFillEvenOdd);
  EXPECT_NEAR(CoveredArea(round.bitmap.get()), kPi * 4900, kPi * 4900 * 0.01);
  DumpGrey(round.bitmap.get(), "circle");
}

TEST(AggDriverTest, SmallCurveAtLargeScaleStaysRound) {
  // A circle of radius 0.01 drawn at 5000 times: radius 50 pixels.
  PathData circle;
  SetCircle(circle, 0, 0, 0.01f);
  const Matrix scale{5000, 0, 0, 5000, 60, 60};
  Canvas filled(120, 120);
  filled.driver.DrawPath(circle, &scale, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  EXPECT_NEAR(CoveredArea(filled.bitmap.get()), kPi * 2500, kPi * 2500 * 0.01);
  // Stroked with width 0.002 (10 pixels): a ring between radii 45 and 55.
  GraphState pen;
  pen.lineWidth = 0.002f;
  Canvas ring(120, 120);
  ring.driver.DrawPath(circle, &scale, &pen, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_NEAR(CoveredArea(ring.bitmap.get()), kPi * (55 * 55 - 45 * 45),
              kPi * (55 * 55 - 45 * 45) * 0.01);
  // Round everywhere: the ring's middle radius is fully covered all round.
  for (int degrees = 0; degrees < 360; degrees += 7) {
    const double a = degrees * kPi / 180;
    EXPECT_EQ(Byte(ring.bitmap.get(), static_cast<int>(60 + 50 * std::cos(a)),
                   static_cast<int>(60 + 50 * std::sin(a))),
              255)
        << degrees;
  }
  DumpGrey(ring.bitmap.get(), "ring");
}

TEST(AggDriverTest, EvenOddAndNonZeroStarsDifferExactlyInTheCentre) {
  // A pentagram: one sub-path crossing itself, so its inner pentagon winds twice.
  const double cx = 100, cy = 100, r = 90;
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + i * 4 * kPi / 5;
    points.push_back({static_cast<float>(cx + r * std::cos(a)),
                      static_cast<float>(cy + r * std::sin(a))});
  }
  PathData star;
  SetPolygon(star, points);
  Canvas nonZero(200, 200), evenOdd(200, 200);
  nonZero.driver.DrawPath(star, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  evenOdd.driver.DrawPath(star, nullptr, nullptr, 0xFFFFFFFF, 0, kFillEvenOdd);
  DumpGrey(evenOdd.bitmap.get(), "star_even_odd");
  // The inner pentagon's corners lie at radius r * cos(72) / cos(36).
  const double inner = r * std::cos(2 * kPi / 5) / std::cos(kPi / 5);
  const double apothem = inner * std::cos(kPi / 5);
  double differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const int a = Byte(nonZero.bitmap.get(), x, y), b = Byte(evenOdd.bitmap.get(), x, y);
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance < apothem - 1) {
        ASSERT_EQ(a, 255) << x << "," << y;
        ASSERT_EQ(b, 0) << x << "," << y;
      } else if (distance > inner + 1) {
        ASSERT_EQ(a, b) << x << "," << y;
      }
      differing += (a - b) / 255.0;
    }
  }
  const double pentagon = 2.5 * inner * inner * std::sin(2 * kPi / 5);
  EXPECT_NEAR(differing, pentagon, pentagon * 0.01);
}

TEST(AggDriverTest, HairlinesAreOneDevicePixel) {
  struct Case {
    float scale, width;
  } cases[] = {{1, 0}, {1, 0.3f}, {4, 0.1f}, {4, 0.25f}, {0.5f, 0}};
  for (const Case& c : cases) {
    Canvas canvas(60, 30);
    PathData line;
    // Device y = 10.5 at every scale.
    SetPath(line, {{4 / c.scale, 10.5f / c.scale, kPathMoveTo},
                   {50 / c.scale, 10.5f / c.scale, kPathLineTo}});
    GraphState pen;
    pen.lineWidth = c.width;
    const Matrix matrix{c.scale, 0, 0, c.scale, 0, 0};
    canvas.driver.DrawPath(line, &matrix, &pen, 0, 0xFFFFFFFF, kFillNone);
    EXPECT_EQ(Byte(canvas.bitmap.get(), 20, 10), 255) << c.scale << " " << c.width;
    EXPECT_EQ(Byte(canvas.bitmap.get(), 20, 9), 0) << c.scale << " " << c.width;
    EXPECT_EQ(Byte(canvas.bitmap.get(), 20, 11), 0) << c.scale << " " << c.width;
  }
}

TEST(AggDriverTest, DashPatterns) {
  struct Case {
    std::vector<float> dashes;
    float phase;
    const char* pattern;  // '#' covered, '.' not, from x = 0 on
  } cases[] = {
      {{10, 10}, 0, "##########..........##########.........."},
      {{10, 10}, 5, "#####..........##########..........#####"},
      {{10, 10}, -5, ".....##########..........##########....."},
      {{10, 10}, 20e9f, "##########..........##########.........."},  // whole repetitions
      {{3}, 0, "###...###...###...###...###...###...###."},
      {{2, 1, 3}, 0, "##.###...##.###...##.###...##.###...##.#"},  // (2, 1) then (3, 3)
      {{0, 0}, 0, "########################################"},   // all zero: solid
      {{4, -2}, 0, "########################################"},  // negative: solid
      {{std::numeric_limits<float>::infinity(), 2}, 0,
       "########################################"},  // not finite: solid
  };
  for (const Case& c : cases) {
    Canvas canvas(50, 5);
    PathData line;
    SetPath(line, {{0, 2.5f, kPathMoveTo}, {40, 2.5f, kPathLineTo}});
    GraphState pen;
    pen.lineWidth = 1;
    ASSERT_TRUE(pen.SetDashCount(static_cast<int32_t>(c.dashes.size())));
    for (size_t i = 0; i < c.dashes.size(); ++i) pen.GetDashArray()[i] = c.dashes[i];
    pen.dashPhase = c.phase;
    canvas.driver.DrawPath(line, nullptr, &pen, 0, 0xFFFFFFFF, kFillNone);
    std::string seen;
    for (int x = 0; x < 40; ++x) {
      const int v = Byte(canvas.bitmap.get(), x, 2);
      seen += v == 255 ? '#' : (v == 0 ? '.' : '?');
    }
    EXPECT_EQ(seen, c.pattern) << c.dashes.size() << " entries, phase " << c.phase;
  }
}

TEST(AggDriverTest, ZeroLengthDashAndSegmentShowRoundDots) {
  // A zero dash becomes 0.1 long: with round caps each dash is a dot.
  Canvas canvas(60, 20);
  PathData line;
  SetPath(line, {{5, 10, kPathMoveTo}, {55, 10, kPathLineTo}});
  GraphState pen;
  pen.lineWidth = 6;
  pen.lineCap = kLineCapRound;
  ASSERT_TRUE(pen.SetDashCount(2));
  pen.GetDashArray()[0] = 0;
  pen.GetDashArray()[1] = 20;
  canvas.driver.DrawPath(line, nullptr, &pen, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_EQ(Byte(canvas.bitmap.get(), 5, 10), 255);
  EXPECT_EQ(Byte(canvas.bitmap.get(), 25, 10), 255);
  EXPECT_EQ(Byte(canvas.bitmap.get(), 15, 10), 0);
  EXPECT_NEAR(CoveredArea(canvas.bitmap.get()), 3 * kPi * 9 + 3 * 0.6, 1.5);

  // A move-to and a line-to to the same point end the path: a dot of the pen.
  Canvas dot(20, 20);
  PathData point;
  SetPath(point, {{10, 10, kPathMoveTo}, {10, 10, kPathLineTo}});
  dot.driver.DrawPath(point, nullptr, &pen, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_NEAR(CoveredArea(dot.bitmap.get()), kPi * 9, 1.5);
  EXPECT_EQ(Byte(dot.bitmap.get(), 10, 10), 255);
}

TEST(AggDriverTest, RectangleClipsArePixelExactOtherClipsAntiAliased) {
  PathData five;
  ASSERT_TRUE(five.AppendRect(0.2f, 0.2f, 10.7f, 10.7f));
  PathData four;
  SetPath(four, {{0.2f, 0.2f, kPathMoveTo},
                 {0.2f, 10.7f, kPathLineTo},
                 {10.7f, 10.7f, kPathLineTo},
                 {10.7f, 0.2f, kPathLineTo}});
  PathData everything;
  ASSERT_TRUE(everything.AppendRect(-5, -5, 30, 30));

  Canvas hard(20, 20);
  hard.driver.SetClipPathFill(five, nullptr, kFillNonZero);
  EXPECT_EQ(hard.driver.GetClipRegion()->GetKind(), ClipRegion::RectKind);
  hard.driver.DrawPath(everything, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Byte(hard.bitmap.get(), i, 5), i <= 10 ? 255 : 0) << i;
    EXPECT_EQ(Byte(hard.bitmap.get(), 5, i), i <= 10 ? 255 : 0) << i;
  }

  Canvas soft(20, 20);
  soft.driver.SetClipPathFill(four, nullptr, kFillNonZero);
  ASSERT_EQ(soft.driver.GetClipRegion()->GetKind(), ClipRegion::MaskKind);
  soft.driver.DrawPath(everything, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  EXPECT_EQ(Byte(soft.bitmap.get(), 5, 5), 255);
  EXPECT_NEAR(Byte(soft.bitmap.get(), 0, 5), 204, 1);   // 0.8 of the pixel
  EXPECT_NEAR(Byte(soft.bitmap.get(), 10, 5), 179, 1);  // 0.7
  EXPECT_EQ(Byte(soft.bitmap.get(), 11, 5), 0);
}

TEST(AggDriverTest, AntiAliasedClipOfACircle) {
  PathData circle;
  SetCircle(circle, 30.3f, 29.6f, 20);
  Canvas direct(60, 60);
  direct.driver.DrawPath(circle, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  Canvas clipped(60, 60);
  clipped.driver.SetClipPathFill(circle, nullptr, kFillNonZero);
  const IntRect box = clipped.driver.GetClipRegion()->GetBox();
  EXPECT_EQ(box, (IntRect{10, 9, 51, 50}));  // just the pixels the circle reaches
  PathData everything;
  ASSERT_TRUE(everything.AppendRect(0, 0, 60, 60));
  clipped.driver.DrawPath(everything, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(Byte(clipped.bitmap.get(), x, y), Byte(direct.bitmap.get(), x, y)) << x << "," << y;
    }
  }
  // A second clip multiplies: only the left half of the circle is left.
  PathData left;
  ASSERT_TRUE(left.AppendRect(0, 0, 30, 60));
  clipped.driver.SetClipPathFill(left, nullptr, kFillNonZero);
  EXPECT_EQ(clipped.driver.GetClipRegion()->GetBox(), (IntRect{10, 9, 30, 50}));
  // An empty clip path lets nothing through.
  PathData nothing;
  clipped.driver.SetClipPathFill(nothing, nullptr, kFillNonZero);
  EXPECT_TRUE(clipped.driver.GetClipRegion()->IsEmpty());
}

TEST(AggDriverTest, FullCoverAndAlphaOnArgbTargets) {
  PathData triangle;
  SetPolygon(triangle, {{2.5f, 2.5f}, {17.5f, 2.5f}, {2.5f, 17.5f}});
  Canvas argb(20, 20, BitmapFormat::Argb);
  argb.driver.DrawPath(triangle, nullptr, nullptr, 0xFFFF0000, 0, kFillNonZero | kFillFullCover);
  // The diagonal edge pixel is touched partly, yet painted at full alpha.
  EXPECT_EQ(Argb32(argb.bitmap.get(), 9, 9), 0xFFFF0000u);
  EXPECT_EQ(Argb32(argb.bitmap.get(), 2, 2), 0xFFFF0000u);
  Canvas rgb(20, 20, BitmapFormat::Rgb32);
  rgb.driver.DrawPath(triangle, nullptr, nullptr, 0xFFFF0000, 0, kFillNonZero | kFillFullCover);
  const uint32_t edge = Argb32(rgb.bitmap.get(), 2, 2);
  EXPECT_GT((edge >> 16) & 0xFF, 0u);
  EXPECT_LT((edge >> 16) & 0xFF, 255u);

  // Alpha 128 at full coverage onto alpha 0: alpha 128, the colour's own channels.
  Canvas clear(4, 4, BitmapFormat::Argb);
  PathData all;
  SetPolygon(all, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  clear.driver.DrawPath(all, nullptr, nullptr, 0x80123456, 0, kFillNonZero);
  EXPECT_EQ(Argb32(clear.bitmap.get(), 1, 1), 0x80123456u);
}

TEST(AggDriverTest, PixelsRectanglesAndBitmapsGoThroughTheClip) {
  Canvas canvas(10, 10, BitmapFormat::Rgb32);
  canvas.bitmap->Clear(0xFF000000);
  PathData diamond;
  SetPolygon(diamond, {{5, 0}, {10, 5}, {5, 10}, {0, 5}});
  canvas.driver.SetClipPathFill(diamond, nullptr, kFillNonZero);
  canvas.driver.SetPixel(5, 5, 0xFFFFFFFF);   // inside: mask 255
  canvas.driver.SetPixel(0, 0, 0xFFFFFFFF);   // outside the box
  canvas.driver.FillRect(IntRect{0, 0, 10, 2}, 0xFFFFFFFF);
  EXPECT_EQ(Argb32(canvas.bitmap.get(), 5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Argb32(canvas.bitmap.get(), 0, 0) & 0xFFFFFF, 0u);
  EXPECT_GT(Argb32(canvas.bitmap.get(), 5, 1) & 0xFF, 0u);   // the diamond's tip
  EXPECT_EQ(Argb32(canvas.bitmap.get(), 1, 1) & 0xFF, 0u);   // outside the diamond

  // A bitmap stretched mirrored: width -2 puts its right pixel first.
  Canvas target(4, 1, BitmapFormat::Rgb32);
  target.bitmap->Clear(0xFF000000);
  BitmapPtr pair = Make(2, 1, BitmapFormat::Rgb32);
  pair->SetPixel(0, 0, 0xFFFF0000);
  pair->SetPixel(1, 0, 0xFF0000FF);
  target.driver.StretchDIBits(pair.get(), 0, 3, 0, -2, 1, IntRect{0, 0, 4, 1}, 0);
  EXPECT_EQ(Argb32(target.bitmap.get(), 1, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Argb32(target.bitmap.get(), 2, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Argb32(target.bitmap.get(), 3, 0) & 0xFFFFFF, 0u);
  // Reading back converts to the bitmap's format.
  BitmapPtr back = Make(2, 1, BitmapFormat::Rgb);
  target.driver.GetDIBits(back.get(), 1, 0);
  EXPECT_EQ(testing_util::Pixel(back.get(), 0, 0), (std::vector<uint8_t>{255, 0, 0}));
}

TEST(AggDriverTest, HostileCoordinatesAreDroppedOrClipped) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A square with one point that cannot be drawn still fills as the square.
  PathData square;
  SetPath(square, {{10, 10, kPathMoveTo},
                   {40, 10, kPathLineTo},
                   {nan, 25, kPathLineTo},
                   {40, 40, kPathLineTo},
                   {10, 40, kPathLineTo | kPathCloseFlag}});
  Canvas canvas(50, 50);
  canvas.driver.DrawPath(square, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  EXPECT_NEAR(CoveredArea(canvas.bitmap.get()), 900, 1);

  // A triangle reaching far beyond the device covers what it covers inside.
  PathData huge;
  SetPolygon(huge, {{10, 10}, {1e30f, 10}, {10, 1e30f}});
  Canvas far(50, 50);
  far.driver.DrawPath(huge, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  EXPECT_NEAR(CoveredArea(far.bitmap.get()), 40 * 40, 1);

  // Curves, strokes and dashes over extreme points finish and stay in bounds.
  const std::vector<std::vector<testing_util::PathPoint>> paths = {
      {{0, 0, kPathMoveTo}, {1e30f, -1e30f, kPathBezierTo}, {-1e30f, 1e30f, kPathBezierTo},
       {25, 25, kPathBezierTo}},
      {{inf, 0, kPathMoveTo}, {25, 25, kPathLineTo}, {-inf, nan, kPathBezierTo},
       {3, 3, kPathBezierTo}, {4, 4, kPathBezierTo}},
      {{-3e38f, 25, kPathMoveTo}, {3e38f, 25, kPathLineTo}},
      {{25, 25, kPathBezierTo}, {30, 30, kPathBezierTo}},  // a curve without a start
  };
  GraphState pen;
  pen.lineWidth = 3;
  pen.lineJoin = kLineJoinRound;
  ASSERT_TRUE(pen.SetDashCount(2));
  pen.GetDashArray()[0] = 0.5f;
  pen.GetDashArray()[1] = 0.5f;
  for (const auto& points : paths) {
    PathData path;
    SetPath(path, points);
    Canvas c(50, 50, BitmapFormat::Argb);
    c.driver.DrawPath(path, nullptr, &pen, 0xFF00FF00, 0xFFFF0000, kFillEvenOdd);
    c.driver.SetClipPathFill(path, nullptr, kFillNonZero);
    const Matrix wild{1e20f, 0, 0, -1e20f, 5, 5};
    c.driver.DrawPath(path, &wild, &pen, 0xFF00FF00, 0xFFFF0000, kFillNonZero);
  }
  // The line along y = 25 across the float range, dashed finely: visible dashes only.
  Canvas dashed(50, 50);
  PathData across;
  SetPath(across, paths[2]);
  dashed.driver.DrawPath(across, nullptr, &pen, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_GT(CoveredArea(dashed.bitmap.get()), 50);
}

TEST(AggDriverTest, DashesWhoseCapsFillTheGapsDrawAsTheSolidStroke) {
  // A pen 1e30 wide with round caps along curves reaching 1e7 away: every
  // dash would cover the whole canvas with a huge round cap each. The caps
  // fill the gaps, so it is drawn solid, at once, and covers everything.
  Canvas canvas(40, 30);
  PathData path;
  ASSERT_TRUE(path.SetPointCount(6));
  path.SetPoint(0, 1e7f, 13.0625f, kPathMoveTo | 1);
  path.SetPoint(1, 177, 13.625f, kPathBezierTo | kPathCloseFlag);
  path.SetPoint(2, 1e7f, 49.31f, kPathMoveTo);
  path.SetPoint(3, 223, 188, kPathBezierTo | kPathCloseFlag);
  path.SetPoint(4, 188, 45.61f, kPathMoveTo | 1);
  path.SetPoint(5, 4.0625f, 15.9375f, kPathBezierTo);
  GraphState pen;
  pen.lineWidth = 1e30f;
  pen.lineCap = kLineCapRound;
  pen.lineJoin = kLineJoinRound;
  pen.miterLimit = 28.02f;
  const float dashes[] = {28.02f, 13.0625f, 187, 0, 59.3f, 0};
  ASSERT_TRUE(pen.SetDashCount(6));
  for (int i = 0; i < 6; ++i) pen.GetDashArray()[i] = dashes[i];
  pen.dashPhase = -32;
  canvas.driver.DrawPath(path, nullptr, &pen, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_NEAR(CoveredArea(canvas.bitmap.get()), 40 * 30, 0.5);

  // Square caps reaching half the width into each gap close it exactly.
  Canvas dashed(60, 20), solid(60, 20);
  PathData line;
  SetPath(line, {{5, 10, kPathMoveTo}, {55, 10, kPathLineTo}});
  GraphState square;
  square.lineWidth = 6;
  square.lineCap = kLineCapSquare;
  solid.driver.DrawPath(line, nullptr, &square, 0, 0xFFFFFFFF, kFillNone);
  ASSERT_TRUE(square.SetDashCount(2));
  square.GetDashArray()[0] = 4;
  square.GetDashArray()[1] = 5;
  dashed.driver.DrawPath(line, nullptr, &square, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_NEAR(CoveredArea(dashed.bitmap.get()), CoveredArea(solid.bitmap.get()), 0.5);
}

TEST(AggDriverTest, PathsOfMillionsOfPointsAreDrawn) {
  // A circle traced by a million points: its edges need more cells than the
  // rasteriser may hold at once, so it is filled band by band, and its stroke
  // is cut into pieces for the stroker.
  constexpr int kPoints = 1 << 20;
  PathData circle;
  ASSERT_TRUE(circle.SetPointCount(kPoints));
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * kPi * i / kPoints;
    circle.SetPoint(i, static_cast<float>(50 + 40 * std::cos(a)),
                    static_cast<float>(50 + 40 * std::sin(a)),
                    i == 0 ? kPathMoveTo : (i + 1 == kPoints ? kPathLineTo | kPathCloseFlag
                                                             : kPathLineTo));
  }
  Canvas filled(100, 100);
  filled.driver.DrawPath(circle, nullptr, nullptr, 0xFFFFFFFF, 0, kFillNonZero);
  EXPECT_NEAR(CoveredArea(filled.bitmap.get()), kPi * 1600, kPi * 1600 * 0.01);
  Canvas stroked(100, 100);
  GraphState pen;
  pen.lineWidth = 2;
  stroked.driver.DrawPath(circle, nullptr, &pen, 0, 0xFFFFFFFF, kFillNone);
  EXPECT_NEAR(CoveredArea(stroked.bitmap.get()), 2 * kPi * 40 * 2, 2 * kPi * 40 * 2 * 0.02);
}

}  // namespace
}  // namespace vz
