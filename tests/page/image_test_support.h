#ifndef VZ_TESTS_PAGE_IMAGE_TEST_SUPPORT_H
#define VZ_TESTS_PAGE_IMAGE_TEST_SUPPORT_H

// Documents of image XObjects written in the test: each image is an object
// of its own (numbered from 10) with the dictionary text and the data given.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/fax_module.h"
#include "engine/core/codec/jpeg_module.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/image_loader.h"
#include "tests/page/document_test_support.h"
#include "tests/support/pdf_fixture.h"

namespace vz_test {

struct ImageSpec {
  std::string dict;  // the entries, without << >> and /Length
  std::string data;
};

inline std::string ImageStreamObject(const ImageSpec& spec) {
  return StreamBody(spec.dict, spec.data);
}

// Images become objects 10, 11, ...; extra objects keep their own numbers.
inline std::string ImageDocument(const std::vector<ImageSpec>& images,
                                 const std::vector<std::pair<int, std::string>>& extra = {}) {
  std::map<int, std::string> objects(extra.begin(), extra.end());
  for (size_t i = 0; i < images.size(); ++i) {
    objects[10 + static_cast<int>(i)] = ImageStreamObject(images[i]);
  }
  return PagesPdf({}, std::move(objects));
}

// One image per case of a table (objects 10, 11, ...): the size entries, then
// the case's own dictionary entries (dict) and data.
template <class Case, size_t N>
std::string CaseDocument(const Case (&cases)[N], const std::string& size) {
  std::vector<ImageSpec> images;
  for (const Case& c : cases) images.push_back({size + " " + c.dict, c.data});
  return ImageDocument(images);
}

struct LoaderDeleter {
  void operator()(vz::ImageLoader* loader) const { vz::Delete(loader); }
};
using LoaderPtr = std::unique_ptr<vz::ImageLoader, LoaderDeleter>;

// The loader of an indirect image stream, or null when it does not load.
inline LoaderPtr LoadImageObject(vz::Document* doc, uint32_t num, bool masks = true) {
  vz::PdfObject* object = doc ? doc->GetIndirectObject(num) : nullptr;
  if (!object || !object->AsStream()) return nullptr;
  LoaderPtr loader(vz::New<vz::ImageLoader>());
  if (!loader->Load(doc, object->AsStream(), masks)) return nullptr;
  return loader;
}

// The page module and the codec modules the viewer installs.
class ImageLoaderTest : public PageModuleTest {
 protected:
  void SetUp() override {
    PageModuleTest::SetUp();
    vz::InstallFaxModule(vz::GetModuleManager());
    vz::InstallJpegModule(vz::GetModuleManager());
  }
};

}  // namespace vz_test

#endif
