// The document's resource caches: one font, colour space, pattern and ICC
// profile per resource object however often it is asked for, stock spaces never cached,
// failures never cached, and everything released with the document (the leak
// checker of the sanitizer build sees what is not).

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "engine/page/doc_page_data.h"
#include "engine/data/builtin_font_programs.h"
#include "engine/page/font.h"
#include "engine/page/font_manager.h"
#include "engine/page/image_object.h"
#include "engine/page/indexed_color_space.h"
#include "engine/page/mesh_bbox.h"
#include "engine/page/pattern.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/tiling_pattern.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/page/document_test_support.h"
#include "tests/support/pdf_fixture.h"

namespace vz_test {
namespace {

using vz::ColorSpace;
using vz::DocPageData;
using vz::PdfDictionary;
using vz::testing_support::LoadedPdf;

// Two pages that share an indirect colour space (10), an ICC stream (11) and a
// font (12); page 1 also has two equal direct arrays and a self-referring
// Indexed space (14).
std::string SharedResourcesPdf() {
  return PagesPdf(
      {"/Resources << /ColorSpace << /CS0 10 0 R /CS1 [/CalRGB << /WhitePoint [0.95 1 1.09] >>] "
       "/CS2 [/CalRGB << /WhitePoint [0.95 1 1.09] >>] /CS3 14 0 R /CS4 [/DeviceGray] "
       "/CS5 /DeviceRGB /CS6 13 0 R >> /Font << /F1 12 0 R >> >>",
       "/Resources << /ColorSpace << /CS0 10 0 R /CS6 13 0 R >> "
       "/Font << /F1 12 0 R /F2 15 0 R >> >>"},
      {{10, "[/Indexed 13 0 R 1 <000000FFFFFF>]"},
       {11, StreamBody("/N 3 /Alternate /DeviceRGB", "not a profile")},
       {12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
       {13, "[/ICCBased 11 0 R]"},
       {14, "[/Indexed 14 0 R 1 <0000>]"},
       // A font matrix that maps glyphs nowhere usable: the font is refused.
       {15, "<< /Type /Font /Subtype /Type3 /FontMatrix [0 0 0 0 0 100000000] >>"}});
}

class ResourceCacheTest : public DocumentCacheTest {
 protected:
  void SetUp() override {
    PageModuleTest::SetUp();
    Open(SharedResourcesPdf());
  }

  PdfDictionary* Resources(int page, const char* kind) {
    PdfDictionary* dict = pdf_->doc()->GetPageDict(page);
    PdfDictionary* resources = dict ? dict->GetDict("Resources") : nullptr;
    return resources ? resources->GetDict(kind) : nullptr;
  }
  ColorSpace* Space(int page, const char* name) {
    return data_->GetColorSpace(pdf_->doc(), Resources(page, "ColorSpace")->GetElement(name));
  }
};

TEST_F(ResourceCacheTest, OneSpacePerArrayObjectAcrossPages) {
  ColorSpace* indexed = Space(0, "CS0");
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(indexed, Space(1, "CS0"));
  // The Indexed space's base is the cached space of its array, the one the
  // pages name directly.
  ColorSpace* icc = Space(0, "CS6");
  ASSERT_NE(icc, nullptr);
  EXPECT_EQ(icc, Space(1, "CS6"));
  EXPECT_EQ(static_cast<vz::IndexedColorSpace*>(indexed)->GetBaseSpace(), icc);

  // Equal direct arrays are two objects: one space each, each found again.
  ColorSpace* first = Space(0, "CS1");
  ColorSpace* second = Space(0, "CS2");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, Space(0, "CS1"));
  EXPECT_EQ(data_->CountColorSpaces(), 4);
}

TEST_F(ResourceCacheTest, StockSpacesAndFailuresStayOutOfTheCache) {
  vz::PageModule* module = vz::GetModuleManager()->GetPageModule();
  EXPECT_EQ(Space(0, "CS4"), module->GetStockCS(vz::kColorSpaceDeviceGray));
  EXPECT_EQ(Space(0, "CS5"), module->GetStockCS(vz::kColorSpaceDeviceRGB));
  EXPECT_EQ(vz::GetStockColorSpace(vz::kColorSpacePattern),
            module->GetStockCS(vz::kColorSpacePattern));
  EXPECT_EQ(module->GetStockCS(4), nullptr);
  // A space built on itself is refused, and nothing of it is kept.
  EXPECT_EQ(Space(0, "CS3"), nullptr);
  EXPECT_EQ(Space(0, "CS3"), nullptr);
  EXPECT_EQ(data_->CountColorSpaces(), 0);
  EXPECT_EQ(data_->GetColorSpace(pdf_->doc(), nullptr), nullptr);
}

TEST_F(ResourceCacheTest, OneLoadedFontPerDictionary) {
  PdfDictionary* fonts0 = Resources(0, "Font");
  PdfDictionary* fonts1 = Resources(1, "Font");
  vz::Font* font = data_->GetFont(pdf_->doc(), fonts0->GetDict("F1"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font, data_->GetFont(pdf_->doc(), fonts1->GetDict("F1")));
  // A font that cannot be made is not cached: it is asked for again.
  EXPECT_EQ(data_->GetFont(pdf_->doc(), fonts1->GetDict("F2")), nullptr);
  EXPECT_EQ(data_->GetFont(pdf_->doc(), nullptr), nullptr);
  EXPECT_EQ(data_->CountFonts(), 1);
}

TEST_F(PageModuleTest, DocumentWithoutPageModuleHasNoCaches) {
  vz::GetModuleManager()->SetPageModule(nullptr);
  LoadedPdf pdf(SharedResourcesPdf());
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  EXPECT_EQ(vz::GetDocPageData(pdf.doc()), nullptr);
  // Spaces still load, owned by their caller.
  PdfDictionary* resources = pdf.doc()->GetPageDict(0)->GetDict("Resources");
  ColorSpace* space = vz::LoadColorSpace(pdf.doc(), resources->GetDict("ColorSpace")->GetElement("CS0"));
  ASSERT_NE(space, nullptr);
  vz::ReleaseColorSpace(space);
}

// A copy of a font program in engine memory, as the face cache takes it over.
uint8_t* ProgramCopy(const vz::BuiltinFontProgram& program) {
  uint8_t* data = static_cast<uint8_t*>(vz::MemAlloc(program.size));
  std::memcpy(data, program.data, program.size);
  return data;
}

TEST_F(PageModuleTest, CachedFacesLiveWhileADocumentUsesThem) {
  vz::FontManager* manager = vz::GetModuleManager()->GetPageModule()->GetFontManager();
  const vz::ByteString name("Shared");
  std::unique_ptr<LoadedPdf> first(new LoadedPdf(SharedResourcesPdf()));
  std::unique_ptr<LoadedPdf> second(new LoadedPdf(SharedResourcesPdf()));
  vz::Document* one = first->doc();
  vz::Document* two = second->doc();

  EXPECT_EQ(manager->GetCachedFace(one, &name, 0, 1), nullptr);
  FT_Face face = manager->AddCachedFace(one, &name, 0, 1, ProgramCopy(vz::kBuiltinFontPrograms[4]),
                                        vz::kBuiltinFontPrograms[4].size, 0);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(manager->GetCachedFace(two, &name, 0, 7), face);  // any non-zero flag is 1
  EXPECT_EQ(manager->GetCachedFace(two, &name, 1, 1), nullptr);
  EXPECT_EQ(manager->GetCachedFace(two, &name, 0, 0), nullptr);
  // A program FreeType cannot open is not kept and stays the caller's.
  uint8_t* junk = static_cast<uint8_t*>(vz::MemAlloc(16));
  std::memset(junk, 0, 16);
  const vz::ByteString other("Junk");
  EXPECT_EQ(manager->AddCachedFace(one, &other, 0, 0, junk, 16, 0), nullptr);
  vz::MemFree(junk);
  EXPECT_EQ(manager->CountCachedFaces(), 1);

  // Closing a document drops it from the face's users; the last one closes it.
  first.reset();
  EXPECT_EQ(manager->CountCachedFaces(), 1);
  EXPECT_EQ(manager->GetCachedFace(two, &name, 0, 1), face);
  second.reset();
  EXPECT_EQ(manager->CountCachedFaces(), 0);
}

// One resource of a page's resources through the caches, loaded as the
// content and its drawers load it (a tiling pattern's cell is parsed).
void LoadResource(vz::Document* document, DocPageData* data, const std::string& kind,
                  vz::PdfObject* value) {
  if (kind == "Font") {
    data->GetFont(document, value ? value->GetDict() : nullptr);
  } else if (kind == "ColorSpace") {
    data->GetColorSpace(document, value);
  } else if (kind == "XObject") {
    vz::PdfObject* direct = value ? value->GetDirect() : nullptr;
    vz::PdfStream* stream = direct ? direct->AsStream() : nullptr;
    if (!stream || stream->GetDict()->GetString("Subtype") != "Image") return;
    bool owned = false;
    vz::ImageDescriptor* image = data->GetImage(document, stream, owned);
    if (owned) vz::Delete(image);
  } else {
    vz::Pattern* pattern = data->GetPattern(document, value, kind == "Shading");
    if (!pattern) return;
    if (pattern->GetPatternType() == vz::Pattern::kTilingPattern) {
      static_cast<vz::TilingPattern*>(pattern)->Load();
      return;
    }
    auto* shading = static_cast<vz::ShadingPattern*>(pattern);
    if (!shading->Load()) return;
    vz::GetMeshBBox(shading->GetShadingObject(), shading->GetShadingType(), vz::Matrix(),
                    shading->GetFunctions(), shading->CountFunctions(), shading->GetColorSpace());
  }
}

// Every resource of every page through the caches with the n-th engine
// allocation failing, returning null or unwinding: each request works or fails
// cleanly, and the document releases whatever was cached.
void LoadAllResources(const std::string& bytes) {
  LoadedPdf pdf(bytes);
  if (pdf.result != vz::kLoadOk || !pdf.doc()) return;
  DocPageData* data = vz::GetDocPageData(pdf.doc());
  if (!data) return;
  for (int32_t page = 0; page < pdf.doc()->CountPages(); ++page) {
    PdfDictionary* dict = pdf.doc()->GetPageDict(page);
    PdfDictionary* resources = dict ? dict->GetDict("Resources") : nullptr;
    if (!resources) continue;
    for (const char* kind : {"Font", "ColorSpace", "XObject", "Pattern", "Shading"}) {
      PdfDictionary* entries = resources->GetDict(kind);
      int32_t position = entries ? entries->GetStartPosition() : 0;
      while (entries && position) {
        vz::ByteString key;
        vz::PdfObject* value = entries->GetNextElement(position, key);
        LoadResource(pdf.doc(), data, kind, value);
      }
    }
  }
}

// Across the pages of corpus files every indirect resource object is loaded
// once: each font, colour space, image, pattern and shading it names gives
// the same pointer on every page, and the caches hold one entry per object.
TEST_F(PageModuleTest, CorpusResourcesLoadOncePerObject) {
  for (const char* path : {"debian/debian-history/project-history.ko.pdf",
                           "generated/tcpdf-examples/example_030.pdf",
                           "generated/asymptote-examples/shadedtiling.pdf"}) {
    SCOPED_TRACE(path);
    LoadedPdf pdf(vz::testing_support::ReadFileBytes(vz::testing_support::CorpusPath(path)));
    ASSERT_EQ(pdf.result, vz::kLoadOk);
    DocPageData* data = vz::GetDocPageData(pdf.doc());
    std::map<std::pair<std::string, uint32_t>, const void*> loaded;
    std::set<uint32_t> fonts;
    std::set<uint32_t> patterns;
    for (int32_t page = 0; page < pdf.doc()->CountPages(); ++page) {
      PdfDictionary* resources = pdf.doc()->GetPageDict(page)->GetDict("Resources");
      for (const char* kind : {"Font", "ColorSpace", "XObject", "Pattern", "Shading"}) {
        PdfDictionary* entries = resources ? resources->GetDict(kind) : nullptr;
        int32_t position = entries ? entries->GetStartPosition() : 0;
        while (position) {
          vz::ByteString key;
          vz::PdfObject* value = entries->GetNextElement(position, key)->GetDirect();
          const uint32_t num = value ? value->GetObjNum() : 0;
          if (!num) continue;
          const void* got = nullptr;
          const std::string k = kind;
          if (k == "Font") {
            got = data->GetFont(pdf.doc(), value->GetDict());
            if (got) fonts.insert(num);
          } else if (k == "ColorSpace") {
            got = data->GetColorSpace(pdf.doc(), value);
          } else if (k == "XObject") {
            if (value->GetDict()->GetString("Subtype") != "Image") continue;
            bool owned = true;
            got = data->GetImage(pdf.doc(), value->AsStream(), owned);
            EXPECT_FALSE(owned);
          } else {
            got = data->GetPattern(pdf.doc(), value, k == "Shading");
            if (got) patterns.insert(num);
          }
          if (!got) continue;
          auto entry = loaded.emplace(std::make_pair(k, num), got);
          EXPECT_EQ(entry.first->second, got) << kind << " " << num << " on page " << page;
        }
      }
    }
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(data->CountFonts(), static_cast<int32_t>(fonts.size()));
    EXPECT_EQ(data->CountPatterns(), static_cast<int32_t>(patterns.size()));
  }
}

TEST_F(PageModuleTest, ResourcesUnderAllocationFailure) {
  const std::string inputs[] = {
      SharedResourcesPdf(),
      vz::testing_support::ReadFileBytes(vz::testing_support::CorpusPath(
          "generated/qpdf/ibooks-lorem-ipsum-plus-image-linearized.pdf")),
      // Shading patterns and sh shadings of types 2, 3 and 6 (a patch mesh),
      // and a tiling pattern over a shading.
      vz::testing_support::ReadFileBytes(
          vz::testing_support::CorpusPath("generated/tcpdf-examples/example_030.pdf")),
      vz::testing_support::ReadFileBytes(
          vz::testing_support::CorpusPath("generated/asymptote-examples/shadedtiling.pdf")),
  };
  vz::testing_support::FailingAllocatorScope allocator(-1);
  for (const std::string& bytes : inputs) {
    ASSERT_FALSE(bytes.empty());
    for (bool unwind : {false, true}) {
      vz::SetOutOfMemoryHandler(unwind ? vz::testing_support::ThrowOnExhaustion : nullptr);
      bool finished = false;
      for (int n = 0; n < 20000 && !finished; n += n < 400 ? 1 : 7) {
        allocator.SetRemaining(n);
        try {
          LoadAllResources(bytes);
        } catch (const vz::testing_support::AllocationExhausted&) {
        }
        finished = allocator.GetRemaining() > 0;
      }
      allocator.SetRemaining(-1);
      EXPECT_TRUE(finished);
    }
  }
  vz::SetOutOfMemoryHandler(nullptr);
}

}  // namespace
}  // namespace vz_test
