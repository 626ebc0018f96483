// Image descriptors: one per image XObject for the whole document, a new one
// per inline image owned by its image object, and streams freed only by whoever
// owns them (the sanitizer build sees a double free or a leak).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/image_loader.h"
#include "engine/page/image_object.h"
#include "tests/page/document_test_support.h"
#include "tests/support/pdf_fixture.h"

namespace vz_test {
namespace {

using vz::ImageDescriptor;
using vz::ImageObject;
using vz::testing_support::LoadedPdf;

std::string ImagePdf() {
  return PagesPdf({}, {{5, "<< /Type /OCG /Name (L) >>"},
                       {6, StreamBody("/Type /XObject /Subtype /Image /Width 3 /Height 2 "
                                      "/ColorSpace /DeviceGray /BitsPerComponent 8 /OC 5 0 R",
                                      "abcdef")},
                       {7, StreamBody("/Subtype /Image /Width 8 /Height 1 /ImageMask true", "x")}});
}

TEST_F(PageModuleTest, ImageDescriptorsAndTheirOwners) {
  LoadedPdf pdf(ImagePdf());
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  vz::DocPageData* data = vz::GetDocPageData(pdf.doc());
  ASSERT_NE(data, nullptr);
  vz::PdfStream* xobject = pdf.doc()->GetIndirectObject(6)->AsStream();
  bool owned = true;
  ImageDescriptor* shared = data->GetImage(pdf.doc(), xobject, owned);
  ASSERT_NE(shared, nullptr);
  EXPECT_FALSE(owned);
  EXPECT_EQ(shared->GetWidth(), 3);
  EXPECT_EQ(shared->GetHeight(), 2);
  EXPECT_FALSE(shared->IsMask());
  EXPECT_EQ(shared->GetOC(), pdf.doc()->GetIndirectObject(5)->GetDict());
  EXPECT_TRUE(data->GetImage(pdf.doc(), pdf.doc()->GetIndirectObject(7)->AsStream(), owned)->IsMask());

  // Two objects drawing the XObject share its descriptor; neither frees it.
  {
    ImageObject first, second;
    bool ownedFirst = true, ownedSecond = true;
    ImageDescriptor* one = data->GetImage(pdf.doc(), xobject, ownedFirst);
    first.SetDescriptor(one, ownedFirst);
    ImageDescriptor* two = data->GetImage(pdf.doc(), xobject, ownedSecond);
    second.SetDescriptor(two, ownedSecond);
    EXPECT_EQ(first.GetDescriptor(), shared);
    EXPECT_EQ(second.GetDescriptor(), shared);
  }
  EXPECT_EQ(data->GetImage(pdf.doc(), xobject, owned)->GetWidth(), 3);

  // Its loader gives the stream's rows; a descriptor of a stream that is no
  // image (no Width) gives none.
  vz::ImageLoader* loader = shared->CreateLoader(true);
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->GetScanline(1)[2], 'f');
  vz::Delete(loader);
  ImageDescriptor broken(pdf.doc());
  broken.Init(vz::New<vz::PdfStream>(nullptr, 0, vz::New<vz::PdfDictionary>()), true);
  EXPECT_EQ(broken.CreateLoader(false), nullptr);

  // A stream without object number: a new descriptor per request, owned by its
  // object, and the stream left to its owner.
  vz::PdfDictionary* dict = vz::New<vz::PdfDictionary>();
  dict->SetAtInteger("Width", 4);
  vz::PdfStream* direct = vz::New<vz::PdfStream>(nullptr, 0, dict);
  {
    ImageObject object;
    bool ownedInline = false;
    ImageDescriptor* descriptor = data->GetImage(pdf.doc(), direct, ownedInline);
    ASSERT_TRUE(ownedInline);
    object.SetDescriptor(descriptor, ownedInline);
    bool again = false;
    ImageDescriptor* other = data->GetImage(pdf.doc(), direct, again);
    EXPECT_NE(other, descriptor);
    EXPECT_TRUE(again);
    EXPECT_TRUE(descriptor->IsMask());  // no ColorSpace
    vz::Delete(other);

    // A second object drawing the same uncached descriptor (a Do of the same
    // name again) shares it: it goes once, after both objects.
    auto* again2 = vz::New<ImageObject>();
    again2->SetDescriptor(descriptor, false);
    vz::Delete(again2);
    EXPECT_EQ(descriptor->GetStream(), direct);
  }
  EXPECT_EQ(direct->GetDict()->GetInteger("Width"), 4);
  vz::PdfObject::Release(direct);

  // An inline image's stream handed over goes with its descriptor.
  ImageDescriptor* handed = vz::New<ImageDescriptor>(pdf.doc());
  handed->Init(vz::New<vz::PdfStream>(nullptr, 0, vz::New<vz::PdfDictionary>()), true);
  ImageObject holder;
  holder.SetDescriptor(handed, true);
}

TEST(ImageObjectTest, BoundingBoxIsTheMappedUnitSquare) {
  ImageObject object;
  object.matrix.a = 100;
  object.matrix.d = 50;
  object.matrix.e = 10;
  object.matrix.f = 20;
  object.CalcBoundingBox();
  EXPECT_FLOAT_EQ(object.left, 10);
  EXPECT_FLOAT_EQ(object.right, 110);
  EXPECT_FLOAT_EQ(object.bottom, 20);
  EXPECT_FLOAT_EQ(object.top, 70);
}

}  // namespace
}  // namespace vz_test
