// Coons and tensor patch meshes through sh: shared edges, patches outside
// the page, and tensor patches shaped by their inner points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/render/content_render_util.h"
#include "tests/render/page_objects_util.h"

namespace vz {
namespace {

using testing_util::BitmapPtr;
using testing_util::ContentPage;
using testing_util::PagePixel;
using PatchShadingTest = testing_util::EngineModulesTest;

struct Rgb {
  int r, g, b;
};

// One patch record: 8-bit flag, 8-bit coordinates (page units), 8-bit colours.
std::string Patch(int flag, const std::vector<std::pair<int, int>>& points,
                  const std::vector<Rgb>& colors) {
  std::string data(1, static_cast<char>(flag));
  for (const auto& p : points) {
    data += static_cast<char>(p.first);
    data += static_cast<char>(p.second);
  }
  for (const Rgb& c : colors) {
    data += static_cast<char>(c.r);
    data += static_cast<char>(c.g);
    data += static_cast<char>(c.b);
  }
  return data;
}

std::string Mesh(int type, const std::string& data) {
  return vz_test::StreamBody("/ShadingType " + std::to_string(type) +
                                 " /ColorSpace /DeviceRGB /BitsPerCoordinate 8 "
                                 "/BitsPerComponent 8 /BitsPerFlag 8 "
                                 "/Decode [0 255 0 255 0 1 0 1 0 1]",
                             data);
}

BitmapPtr RenderMesh(const std::string& mesh) {
  ContentPage page(100, "/S sh", "/Shading << /S 5 0 R >>", {mesh});
  return page.Render();
}

// The boundary of the square x0..x0+30, 10..40, from its lower-left corner
// up the left side.
std::vector<std::pair<int, int>> Square(int x0) {
  return {{x0, 10},      {x0, 20},      {x0, 30},      {x0, 40},
          {x0 + 10, 40}, {x0 + 20, 40}, {x0 + 30, 40}, {x0 + 30, 30},
          {x0 + 30, 20}, {x0 + 30, 10}, {x0 + 20, 10}, {x0 + 10, 10}};
}

const Rgb kRedRgb{255, 0, 0};
const Rgb kBlueRgb{0, 0, 255};

TEST_F(PatchShadingTest, SharedEdgesContinueThePreviousPatch) {
  // Flag 2 takes the previous patch's points 6-9 and colours 2 and 3; the
  // first patch of the second mesh lies off the page and still hands them on.
  const std::vector<std::pair<int, int>> rest = {{50, 10}, {60, 10}, {70, 10}, {70, 20},
                                                 {70, 30}, {70, 40}, {60, 40}, {50, 40}};
  struct Case {
    const char* name;
    int firstX;
    Rgb first;
    int probeX;
  } cases[] = {{"on the page", 10, kRedRgb, 55}, {"first off the page", 200, kRedRgb, 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, int>> second = rest;
    if (c.firstX == 200) {
      // The shared edge (x 230) is off the page; the new points reach x 70 on it.
      second = {{177, 10}, {123, 10}, {70, 10}, {70, 20},
                {70, 30},  {70, 40},  {123, 40}, {177, 40}};
    }
    const std::string data =
        Patch(0, Square(c.firstX), {c.first, c.first, c.first, c.first}) +
        Patch(2, second, {kRedRgb, kRedRgb});
    BitmapPtr bitmap = RenderMesh(Mesh(6, data));
    ASSERT_TRUE(bitmap);
    if (c.firstX == 10) {
      EXPECT_EQ(testing_util::kRed, PagePixel(bitmap.get(), 25, 25));
    }
    EXPECT_EQ(testing_util::kRed, PagePixel(bitmap.get(), c.probeX, 25));
  }
}

// The largest difference of the three channels of two opaque pixels.
int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    if (d > most) most = d;
  }
  return most;
}

TEST_F(PatchShadingTest, TensorPatchesFollowTheirInnerPoints) {
  const std::vector<Rgb> colors = {kRedRgb, kBlueRgb, {0, 255, 0}, {255, 255, 0}};
  const uint32_t middleColor = 0xFF7F7F3Fu;  // the four corners' mean
  BitmapPtr coons = RenderMesh(Mesh(6, Patch(0, Square(20), colors)));
  // Inner points where the Coons surface has them (the square's thirds):
  // the same picture as the Coons patch, up to rounding.
  std::vector<std::pair<int, int>> same = Square(20);
  same.insert(same.end(), {{30, 20}, {30, 30}, {40, 30}, {40, 20}});
  BitmapPtr sameTensor = RenderMesh(Mesh(7, Patch(0, same, colors)));
  // Inner points drawn to the red corner (22, 12) pull the middle of the
  // patch's parameters, and its mean colour, towards that corner.
  std::vector<std::pair<int, int>> pulled = Square(20);
  pulled.insert(pulled.end(), {{22, 12}, {22, 12}, {22, 12}, {22, 12}});
  BitmapPtr pulledTensor = RenderMesh(Mesh(7, Patch(0, pulled, colors)));
  ASSERT_TRUE(coons && sameTensor && pulledTensor);
  for (int y = 0; y < 100; y += 3) {
    for (int x = 0; x < 100; x += 3) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      ASSERT_LE(ChannelDistance(PagePixel(coons.get(), x, y), PagePixel(sameTensor.get(), x, y)),
                8);
    }
  }
  EXPECT_LE(ChannelDistance(middleColor, PagePixel(coons.get(), 35, 25)), 12);
  EXPECT_GT(ChannelDistance(middleColor, PagePixel(pulledTensor.get(), 35, 25)), 40);
  EXPECT_LE(ChannelDistance(middleColor, PagePixel(pulledTensor.get(), 28, 18)), 24);
  // Corner colours land at their corners; outside the patch the page stays white.
  // (Near them: pieces take the colour of one corner, at half resolution.)
  const uint32_t nearRed = PagePixel(coons.get(), 22, 12);
  const uint32_t nearBlue = PagePixel(coons.get(), 22, 38);
  EXPECT_GT((nearRed >> 16) & 0xFF, 200u);
  EXPECT_LT(nearRed & 0xFF, 60u);
  EXPECT_GT(nearBlue & 0xFF, 180u);
  EXPECT_LT((nearBlue >> 16) & 0xFF, 60u);
  EXPECT_EQ(testing_util::kWhite, PagePixel(coons.get(), 70, 70));
  EXPECT_EQ(testing_util::kWhite, PagePixel(pulledTensor.get(), 70, 70));
}

TEST_F(PatchShadingTest, CutOffAndMalformedMeshesEnd) {
  const std::string whole = Patch(0, Square(10), {kRedRgb, kRedRgb, kRedRgb, kRedRgb});
  const std::string cases[] = {
      whole.substr(0, whole.size() - 1),        // last colour cut
      Patch(1, Square(10), {kRedRgb, kRedRgb}),  // an edge to share with nothing
      std::string(3, '\xff'),
      "",
  };
  for (const std::string& data : cases) {
    BitmapPtr bitmap = RenderMesh(Mesh(6, data));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(testing_util::kWhite, PagePixel(bitmap.get(), 80, 80));
  }
}

}  // namespace
}  // namespace vz
