// Content holders: owned objects, content box, forms' resources and groups.

#include "engine/page/content_holder.h"

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/page_object.h"
#include "tests/page/page_test_support.h"

namespace vz_test {
namespace {

using vz::FloatRect;

// Checks what a content holder does with its page objects and where a form finds its resources.
// BoxObject is a page object with a given box that counts its own destruction in the caller's int,
// which must outlive it. The form test reads two form streams and a parent dictionary from text.
class BoxObject : public vz::PageObject {
 public:
  BoxObject(const FloatRect& box, int* deaths)
      : PageObject(vz::PageObjectKind::Path), deaths_(deaths) {
    SetBBox(box);
  }
  ~BoxObject() override { ++*deaths_; }

 private:
  int* deaths_;
};

TEST(ContentHolderTest, ContentBoxIsTheUnionAndObjectsDieWithTheHolder) {
  int deaths = 0;
  {
    vz::ContentHolder holder;
    EXPECT_TRUE(holder.GetContentBBox().IsAllZero());
    ASSERT_TRUE(holder.AddObject(vz::New<BoxObject>(FloatRect{10, 20, 30, 40}, &deaths)));
    // The first object's box is taken as it is, not joined with the empty holder's all-zero box,
    // or 10 and 30 would be 0.
    EXPECT_EQ((FloatRect{10, 20, 30, 40}), holder.GetContentBBox());
    ASSERT_TRUE(holder.AddObject(vz::New<BoxObject>(FloatRect{-5, 15, 35, 50}, &deaths)));
    ASSERT_TRUE(holder.AddObject(vz::New<BoxObject>(FloatRect{0, 100, 31, 32}, &deaths)));
    // The sides are in the order left, right, bottom, top, so left and bottom take the smallest
    // value and right and top the largest: 100 comes from the third box, 30 from the first.
    EXPECT_EQ((FloatRect{-5, 100, 30, 50}), holder.GetContentBBox());
    EXPECT_EQ(3, holder.CountObjects());
    EXPECT_FALSE(holder.AddObject(nullptr));
  }
  EXPECT_EQ(3, deaths);
}

TEST(ContentHolderTest, FormTakesItsOwnResourcesElseTheParents) {
  TextObjects objects(
      "1 0 obj\n<< /Length 0 /Resources << /Font << >> >> /Group << /S /Transparency /K true >> "
      ">>\n"
      "stream\n\nendstream\nendobj\n"
      "2 0 obj\n<< /Length 0 >>\nstream\n\nendstream\nendobj\n"
      "3 0 obj\n<< /XObject << >> >>\nendobj\n");
  vz::PdfDictionary* parent = objects.Dict(3);
  ASSERT_NE(nullptr, parent);
  vz::PdfObject* withOwn = objects.Holder()->GetIndirectObject(1);
  vz::PdfObject* without = objects.Holder()->GetIndirectObject(2);
  ASSERT_TRUE(withOwn && withOwn->IsStream());
  ASSERT_TRUE(without && without->IsStream());

  vz::FormContent own(nullptr, parent, withOwn->AsStream());
  EXPECT_EQ(withOwn->GetDict(), own.GetContentDict());
  EXPECT_EQ(withOwn->GetDict()->GetDict("Resources"), own.GetResources());
  EXPECT_EQ(parent, own.GetPageResources());
  EXPECT_EQ(vz::kGroupTransparency | vz::kGroupKnockout, own.GetGroupFlags());
  EXPECT_EQ(withOwn->AsStream(), own.GetFormStream());

  vz::FormContent inherited(nullptr, parent, without->AsStream());
  // Form 2 has no Resources entry, so the parent's dictionary is used, by address and not as a
  // copy.
  EXPECT_EQ(parent, inherited.GetResources());
  EXPECT_EQ(0u, inherited.GetGroupFlags());
}

}  // namespace
}  // namespace vz_test
