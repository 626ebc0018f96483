// Page objects: copying between objects, boxes mapped to whole units.

#include <gtest/gtest.h>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/image_object.h"
#include "engine/page/page_object.h"

namespace vz_test {
namespace {

// A bare object of the path kind with nothing added to the base, so that CopyFrom can be tried
// between objects whose kinds differ.
class FakePath : public vz::PageObject {
 public:
  FakePath() : PageObject(vz::PageObjectKind::Path) {}
};

TEST(PageObjectTest, CopyFromTakesStatesAndBoxOfItsOwnKindOnly) {
  vz::ImageObject image;
  ASSERT_TRUE(image.ResetColorState());
  image.SetBBox(vz::FloatRect{1, 2, 3, 4});

  FakePath path;
  path.CopyFrom(image);  // another kind: nothing changes
  EXPECT_FALSE(path.colorState);
  EXPECT_EQ(path.GetBBox().right, 0);

  vz::ImageObject copy;
  copy.CopyFrom(image);
  EXPECT_EQ(copy.colorState.Get(), image.colorState.Get());
  EXPECT_EQ(copy.GetBBox().left, 1);
  EXPECT_EQ(copy.GetBBox().top, 4);
}

TEST(PageObjectTest, TransformedBoxIsWidenedToWholeUnits) {
  vz::ImageObject image;
  // FloatRect is filled as left, right, bottom, top. The edges 0.5 and 2.25 widen outwards to 0
  // and 3; the matrix below maps them to 11 and 14.5 first, and only then are they widened, to 11
  // and 15.
  image.SetBBox(vz::FloatRect{0.5f, 2.25f, 1.5f, 3.75f});
  vz::IntRect plain = image.GetTransformedBBox(nullptr);
  EXPECT_EQ(plain.left, 0);
  EXPECT_EQ(plain.right, 3);
  vz::Matrix twice;
  twice.a = twice.d = 2;
  twice.e = 10;
  vz::IntRect mapped = image.GetTransformedBBox(&twice);
  EXPECT_EQ(mapped.left, 11);
  EXPECT_EQ(mapped.right, 15);
}

}  // namespace
}  // namespace vz_test
