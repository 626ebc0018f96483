// Pages: inherited attributes, boxes, rotation, page and display matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/page.h"
#include "tests/page/page_test_support.h"

namespace vz_test {
namespace {

using vz::FloatRect;
using vz::Matrix;
using vz::Page;

// Page object 1 with the given entries, under a /Pages node 2 with others.
std::string PageText(const std::string& pageEntries, const std::string& parentEntries = "") {
  return "1 0 obj\n<< /Type /Page /Parent 2 0 R " + pageEntries + " >>\nendobj\n" +
         "2 0 obj\n<< /Type /Pages /Kids [1 0 R] /Count 1 " + parentEntries + " >>\nendobj\n";
}

// Parses the text and loads object 1 as a page, without a document and without asking for a render
// cache. The member order matters: objects is built before the page that reads its dictionaries,
// and is destroyed after it.
struct LoadedPage {
  explicit LoadedPage(const std::string& text) : objects(text) {
    page.Load(nullptr, objects.Dict(1), false);
  }
  TextObjects objects;
  Page page;
};

void ExpectMatrix(const Matrix& expected, const Matrix& actual, const std::string& what) {
  EXPECT_FLOAT_EQ(expected.a, actual.a) << what;
  EXPECT_FLOAT_EQ(expected.b, actual.b) << what;
  EXPECT_FLOAT_EQ(expected.c, actual.c) << what;
  EXPECT_FLOAT_EQ(expected.d, actual.d) << what;
  EXPECT_FLOAT_EQ(expected.e, actual.e) << what;
  EXPECT_FLOAT_EQ(expected.f, actual.f) << what;
}

// Each case is loaded afresh, and its box, size, quarter turns and page matrix are checked
// together, since the last three all follow from the box and /Rotate.
TEST(PageTest, BoxesRotationAndPageMatrix) {
  struct Case {
    const char* entries;
    const char* parentEntries;
    FloatRect box;  // left, right, bottom, top
    // Size as displayed, so an odd number of turns swaps the sides: 612 x 792 becomes 792 x 612 at
    // /Rotate 90.
    float width, height;
    // Whole quarter turns from 0 to 3. The remainder of an odd angle is dropped, so 45 gives 0 and
    // 135 gives 1; 450 is five turns and wraps to 1, and -90 wraps to 3.
    int32_t turns;
    // Maps the page box, after turning, to a box with its lower left corner at the origin. For [10
    // 20 110 220] at 270, x' = 220 - y and y' = x - 10, so (10, 20) goes to (200, 0) and (110,
    // 220) to (0, 100).
    Matrix matrix;
  };
  // PDF arrays list left, bottom, right, top, while the expected box lists left, right, bottom,
  // top. Thus [50 50 700 900] cut to the media box is {50, 612, 50, 792}, which is 562 x 742. The
  // last two cases bracket the size limit: a side of 2000000000 is refused, one of 5000000 is
  // kept.
  const Case cases[] = {
      {"/MediaBox [0 0 612 792]", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 612 792] /Rotate 90", "", {0, 612, 0, 792}, 792, 612, 1,
       {0, -1, 1, 0, 0, 612}},
      {"/MediaBox [0 0 612 792] /Rotate 180", "", {0, 612, 0, 792}, 612, 792, 2,
       {-1, 0, 0, -1, 612, 792}},
      {"/MediaBox [0 0 612 792] /Rotate -90", "", {0, 612, 0, 792}, 792, 612, 3,
       {0, 1, -1, 0, 792, 0}},
      {"/MediaBox [0 0 612 792] /Rotate 360", "", {0, 612, 0, 792}, 612, 792, 0,
       {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 612 792] /Rotate 45", "", {0, 612, 0, 792}, 612, 792, 0,
       {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 612 792] /Rotate 135", "", {0, 612, 0, 792}, 792, 612, 1,
       {0, -1, 1, 0, 0, 612}},
      {"/MediaBox [0 0 612 792] /Rotate 450", "", {0, 612, 0, 792}, 792, 612, 1,
       {0, -1, 1, 0, 0, 612}},
      // The crop box is cut to the media box.
      {"/MediaBox [0 0 612 792] /CropBox [50 50 700 900]", "", {50, 612, 50, 792}, 562, 742, 0,
       {1, 0, 0, 1, -50, -50}},
      // Boxes given upside down are normalised.
      {"/MediaBox [612 792 0 0]", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [10 20 110 220] /Rotate 270", "", {10, 110, 20, 220}, 200, 100, 3,
       {0, 1, -1, 0, 220, -10}},
      // Found on the /Pages ancestor.
      {"", "/MediaBox [0 0 300 400] /Rotate 90", {0, 300, 0, 400}, 400, 300, 1,
       {0, -1, 1, 0, 0, 300}},
      // Neither box: letter size.
      {"", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      // A media box that is missing, not four numbers, empty or absurd is the
      // default page; a crop box that is unusable or misses the media box is
      // the media box. No page has zero size.
      {"/CropBox [0 0 100 100]", "", {0, 100, 0, 100}, 100, 100, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 100 100] /CropBox [200 200 300 300]", "", {0, 100, 0, 100}, 100, 100, 0,
       {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 100 100] /CropBox [0 0 0 0]", "", {0, 100, 0, 100}, 100, 100, 0,
       {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 100 100] /CropBox (x)", "", {0, 100, 0, 100}, 100, 100, 0,
       {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 100]", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox 7", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox []", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 0 0]", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 /A 792]", "", {0, 612, 0, 792}, 612, 792, 0, {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 2000000000 792]", "", {0, 612, 0, 792}, 612, 792, 0,
       {1, 0, 0, 1, 0, 0}},
      {"/MediaBox [0 0 5000000 5000000]", "", {0, 5000000, 0, 5000000}, 5000000, 5000000, 0,
       {1, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.entries) + " | " + c.parentEntries;
    LoadedPage loaded(PageText(c.entries, c.parentEntries));
    const Page& page = loaded.page;
    EXPECT_EQ(c.box, page.GetPageBox()) << what;
    EXPECT_FLOAT_EQ(c.width, page.GetPageWidth()) << what;
    EXPECT_FLOAT_EQ(c.height, page.GetPageHeight()) << what;
    EXPECT_EQ(c.turns, page.GetRotation()) << what;
    ExpectMatrix(c.matrix, page.GetPageMatrix(), what);
    // Loading reads the attributes only; the page content has still to be parsed.
    EXPECT_EQ(vz::kPageNotParsed, page.GetParseState()) << what;
  }
}

// The matrix here is x' = y, y' = 612 - x, a clockwise turn: the user space origin ends at the top
// left of the displayed page, and the lower right corner (612, 0) becomes the new origin.
TEST(PageTest, RotatedPageMatrixPutsTheBoxUprightAtTheOrigin) {
  LoadedPage loaded(PageText("/MediaBox [0 0 612 792] /Rotate 90"));
  const Matrix& m = loaded.page.GetPageMatrix();
  float x = 0, y = 0;
  m.Transform(0, 0, x, y);
  EXPECT_FLOAT_EQ(0, x);
  EXPECT_FLOAT_EQ(612, y);
  m.Transform(612, 0, x, y);
  EXPECT_FLOAT_EQ(0, x);
  EXPECT_FLOAT_EQ(0, y);
}

// The chain is page 1, node 2, node 3. /Rotate stands on both nodes and the nearer 180 beats 90,
// while the resources and the media box are found only on node 3. The half turn leaves the width
// at 10.
TEST(PageTest, ResourcesAreInheritedAndTheNearestValueWins) {
  LoadedPage loaded(
      "1 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Parent 3 0 R /Rotate 180 >>\nendobj\n"
      "3 0 obj\n<< /Type /Pages /Rotate 90 /Resources 4 0 R /MediaBox [0 0 10 20] >>\nendobj\n"
      "4 0 obj\n<< /Font << >> >>\nendobj\n");
  const Page& page = loaded.page;
  EXPECT_EQ(loaded.objects.Dict(4), page.GetResources());
  // For a page both getters must give the very same dictionary, not an equal copy.
  EXPECT_EQ(page.GetResources(), page.GetPageResources());
  EXPECT_EQ(2, page.GetRotation());
  EXPECT_FLOAT_EQ(10, page.GetPageWidth());
  EXPECT_EQ(nullptr, vz::GetInheritedAttr(&page, "Missing"));
}

// Nodes 2 and 3 name each other as parent, so a search for a key that neither holds would run
// forever if the walk had no end. The lookup gives null instead, and the page falls back to the
// default width of 612.
TEST(PageTest, ParentCycleEndsAndCountsAsAbsent) {
  LoadedPage loaded(
      "1 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Parent 3 0 R >>\nendobj\n"
      "3 0 obj\n<< /Type /Pages /Parent 2 0 R >>\nendobj\n");
  EXPECT_EQ(nullptr, vz::GetInheritedAttr(&loaded.page, "Rotate"));
  EXPECT_EQ(nullptr, loaded.page.GetResources());
  EXPECT_FLOAT_EQ(612, loaded.page.GetPageWidth());
}

// Without a dictionary the size is 100 x 100, but the box stays all zero and the matrix stays the
// identity, so here the size can't be derived from the box.
TEST(PageTest, NoDictionaryGivesAnEmptyHundredPointPage) {
  Page page;
  // The last argument asks for a render cache, so the null cache checked below is due to the
  // render module and not to the request.
  page.Load(nullptr, nullptr, true);
  EXPECT_FLOAT_EQ(100, page.GetPageWidth());
  EXPECT_FLOAT_EQ(100, page.GetPageHeight());
  EXPECT_EQ(nullptr, page.GetResources());
  EXPECT_TRUE(page.GetPageBox().IsAllZero());
  EXPECT_TRUE(page.GetPageMatrix().IsIdentity());
  EXPECT_EQ(0u, page.GetGroupFlags());
  EXPECT_EQ(nullptr, page.GetRenderCache());  // the null render module makes none
  EXPECT_EQ(&page, page.GetPrivateData().GetOwner());
}

// /S /Transparency sets 0x100, a true /I adds 0x200 and a true /K adds 0x400, so /K alone gives
// 0x500. Without that /S value, or with a group that is no dictionary, /I and /K count for nothing
// and the flags are 0.
TEST(PageTest, GroupFlags) {
  struct Case {
    const char* group;
    uint32_t flags;
  };
  const Case cases[] = {
      {"", 0},
      {"/Group << /S /Transparency >>", 0x100},
      {"/Group << /S /Transparency /I true >>", 0x300},
      {"/Group << /S /Transparency /I true /K true >>", 0x700},
      {"/Group << /S /Transparency /K true /I false >>", 0x500},
      {"/Group << /I true /K true >>", 0},
      {"/Group << /S /Other /I true >>", 0},
      {"/Group 5", 0},
  };
  for (const Case& c : cases) {
    LoadedPage loaded(PageText(std::string("/MediaBox [0 0 1 1] ") + c.group));
    EXPECT_EQ(c.flags, loaded.page.GetGroupFlags()) << c.group;
  }
}

// Device position of a page-matrix output point under the display matrix.
void DeviceOf(const Page& page, const Matrix& m, float px, float py, float& x, float& y) {
  // Back from page-matrix output to user space, then through the full matrix.
  const Matrix inverse = page.GetPageMatrix().GetInverse();
  float ux = 0, uy = 0;
  inverse.Transform(px, py, ux, uy);
  m.Transform(ux, uy, x, y);
}

// Device y grows downwards, so with no extra turn the displayed corner (0, 0) lands at the lower
// edge, y = 20 + 300 = 320, and (W, H) at (10 + 200, 20).
TEST(PageTest, DisplayMatrixPlacesThePageOnTheDeviceRectangle) {
  // Device rectangle at (10, 20), 200 x 300; where the page's displayed
  // corners (0, 0) and (W, H) land for each extra quarter turn.
  struct Case {
    int32_t rotate;
    float x0, y0, xWH, yWH;
  };
  const Case cases[] = {
      {0, 10, 320, 210, 20},   // bottom-left, top-right
      {1, 10, 20, 210, 320},   // top-left, bottom-right
      {2, 210, 20, 10, 320},   // top-right, bottom-left
      {3, 210, 320, 10, 20},   // bottom-right, top-left
      {4, 10, 320, 210, 20},   // taken modulo 4
      {-1, 210, 320, 10, 20},  // a negative turn counts backwards
  };
  // The second page has a shifted origin and a turn of its own. The same expected corners hold for
  // both pages because they are stated in displayed coordinates, after the page matrix has taken
  // up the shift and the turn.
  for (const char* entries : {"/MediaBox [0 0 612 792]", "/MediaBox [5 7 617 799] /Rotate 90"}) {
    LoadedPage loaded(PageText(entries));
    const Page& page = loaded.page;
    const float w = page.GetPageWidth();
    const float h = page.GetPageHeight();
    for (const Case& c : cases) {
      Matrix m;
      page.GetDisplayMatrix(m, 10, 20, 200, 300, c.rotate);
      float x = 0, y = 0;
      DeviceOf(page, m, 0, 0, x, y);
      // The point passes through an inverse and a second matrix in single precision, so an exact
      // comparison would be too strict.
      EXPECT_NEAR(c.x0, x, 1e-3) << entries << " rotate " << c.rotate;
      EXPECT_NEAR(c.y0, y, 1e-3) << entries << " rotate " << c.rotate;
      DeviceOf(page, m, w, h, x, y);
      EXPECT_NEAR(c.xWH, x, 1e-3) << entries << " rotate " << c.rotate;
      EXPECT_NEAR(c.yWH, y, 1e-3) << entries << " rotate " << c.rotate;
    }
  }
}

// Both rectangles are half the displayed size, hence the factor 0.5. Unturned, y' = 396 - y / 2.
// With one turn the axes swap, x' = y / 2 and y' = x / 2, so the page's 792 units of height fill
// the 396 of device width.
TEST(PageTest, DisplayMatrixOfUnrotatedPageIsScaleAndFlip) {
  LoadedPage loaded(PageText("/MediaBox [0 0 612 792]"));
  Matrix m;
  loaded.page.GetDisplayMatrix(m, 0, 0, 306, 396, 0);
  ExpectMatrix(Matrix{0.5f, 0, 0, -0.5f, 0, 396}, m, "r0");
  loaded.page.GetDisplayMatrix(m, 0, 0, 396, 306, 1);
  ExpectMatrix(Matrix{0, 0.5f, 0.5f, 0, 0, 0}, m, "r1");
}

// The crop box misses the media box, so the page takes the 100 x 100 media box and the scale is
// never divided by a zero side.
TEST(PageTest, ZeroSizePageGivesAFiniteMatrix) {
  LoadedPage loaded(PageText("/MediaBox [0 0 100 100] /CropBox [200 200 300 300]"));
  Matrix m;
  loaded.page.GetDisplayMatrix(m, 0, 0, 240, 320, 1);
  for (float v : {m.a, m.b, m.c, m.d, m.e, m.f}) EXPECT_TRUE(std::isfinite(v));
}

// A render module that counts the caches it makes and destroys.
class CountingRenderModule : public vz::RenderModule {
 public:
  vz::PageRenderCache* CreatePageCache(Page* page) override {
    ++created;
    lastPage = page;
    // The address of the counter serves as a unique non-null token. It points to no real cache and
    // must not be dereferenced, only compared.
    return reinterpret_cast<vz::PageRenderCache*>(&created);
  }
  void DestroyPageCache(vz::PageRenderCache* cache) override {
    // Only the token handed out above counts, so a foreign or null pointer would leave the counter
    // short and fail the test.
    if (cache == reinterpret_cast<vz::PageRenderCache*>(&created)) ++destroyed;
  }
  int created = 0;
  int destroyed = 0;
  // Lets the test check that the module was given the page being loaded.
  Page* lastPage = nullptr;
};

// The render module must be installed before the pages load, as Load is handed no manager and has
// to find the module by itself. Each page lives in its own block, so that its destructor has run
// before the counters are read.
TEST(PageTest, RenderCacheComesFromTheRenderModuleOnlyWhenAsked) {
  vz::ModuleManager* modules = vz::CreateModuleManager();
  ASSERT_NE(nullptr, modules);
  CountingRenderModule* module = vz::New<CountingRenderModule>();
  modules->SetRenderModule(module);
  TextObjects objects(PageText("/MediaBox [0 0 10 10]"));
  {
    Page page;
    page.Load(nullptr, objects.Dict(1), false);
    EXPECT_EQ(nullptr, page.GetRenderCache());
  }
  EXPECT_EQ(0, module->created);
  {
    Page page;
    page.Load(nullptr, objects.Dict(1), true);
    EXPECT_NE(nullptr, page.GetRenderCache());
    EXPECT_EQ(&page, module->lastPage);
  }
  EXPECT_EQ(1, module->created);
  // The page released its cache when the block ended. The counters have to be read before the
  // manager is destroyed below, since the module isn't used after that.
  EXPECT_EQ(1, module->destroyed);
  vz::DestroyModuleManager(modules);
}

}  // namespace
}  // namespace vz_test
