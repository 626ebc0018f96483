/*
 * Walks the resource dictionaries reachable from one page and prints a line for each resource of a
 * kind it knows. PrintResourcesListing loads the page and starts ResourcesPrinter::Print on its
 * resources; Print hands each entry to PrintEntry, which chooses the loader by kind. Forms and
 * tiling patterns hand their own Resources dictionary back up to Print, which recurses into it
 * with a longer name prefix. A resource that fails to load still gets its line, ending in "error",
 * and the walk goes on.
 */
#include "tools/pdfprobe/resources_listing.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/font.h"
#include "engine/page/page.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/tiling_pattern.h"
#include "tools/pdfprobe/name_text.h"

namespace {

// Forms inside forms are followed this deep.
constexpr int kMaxDepth = 16;

// A null space, meaning that loading failed, and a family outside the list both give "error", so
// callers can print the result unchecked.
const char* FamilyName(const vz::ColorSpace* space) {
  if (!space) return "error";
  switch (space->GetFamily()) {
    case vz::kColorSpaceDeviceGray: return "DeviceGray";
    case vz::kColorSpaceDeviceRGB: return "DeviceRGB";
    case vz::kColorSpaceDeviceCMYK: return "DeviceCMYK";
    case vz::kColorSpaceCalGray: return "CalGray";
    case vz::kColorSpaceCalRGB: return "CalRGB";
    case vz::kColorSpaceLab: return "Lab";
    case vz::kColorSpaceICCBased: return "ICCBased";
    case vz::kColorSpaceSeparation: return "Separation";
    case vz::kColorSpaceDeviceN: return "DeviceN";
    case vz::kColorSpaceIndexed: return "Indexed";
    case vz::kColorSpacePattern: return "Pattern";
  }
  return "error";
}

const char* FontTypeName(const vz::Font* font) {
  if (!font) return "error";
  switch (font->GetFontType()) {
    case vz::FontType::Type1: return "Type1";
    case vz::FontType::TrueType: return "TrueType";
    case vz::FontType::Type3: return "Type3";
    case vz::FontType::CIDFont: return "CID";
  }
  return "error";
}

// Holds the state of one walk. The set of visited dictionaries is shared by the whole recursion,
// so a printer serves a single page listing: a second Print on the same dictionary would write
// nothing.
class ResourcesPrinter {
 public:
  ResourcesPrinter(vz::Document* document, std::FILE* out)
      : document_(document), data_(vz::GetDocPageData(document)), out_(out) {}

  void Print(vz::PdfDictionary* resources, const std::string& prefix, int depth) {
    // The page is depth 0, so depths 0 to 16 are listed and 17 is dropped. The set ends cycles,
    // such as a form whose Resources lead back to itself, and a dictionary shared by two forms is
    // listed only under the first path that reaches it. The depth test comes first, so a
    // dictionary refused for depth is not marked as seen and can still be listed through a shorter
    // path.
    if (!resources || depth > kMaxDepth || !seen_.insert(resources).second) return;
    // Forms and pattern cells name their own resources: listed after these.
    struct Nested {
      vz::PdfDictionary* resources;
      std::string prefix;
    };
    std::vector<Nested> nested;
    for (const char* kind : {"Font", "ColorSpace", "XObject", "Pattern", "Shading"}) {
      vz::PdfDictionary* entries = resources->GetDict(kind);
      int32_t position = entries ? entries->GetStartPosition() : 0;
      while (position) {
        vz::ByteString key;
        // This call moves position on, which is why the continue below cannot loop for ever on an
        // entry without a value.
        vz::PdfObject* entry = entries->GetNextElement(position, key);
        vz::PdfObject* value = entry ? entry->GetDirect() : nullptr;
        if (!value) continue;
        const std::string name = prefix + NameText(key);
        // Null when the entry has no dictionary of its own to follow. For a form Fm0 the prefix
        // becomes "Fm0/", so its font F1 is printed as Fm0/F1.
        vz::PdfDictionary* own = PrintEntry(kind, value, name);
        if (own) nested.push_back({own, name + "/"});
      }
    }
    // Runs after all five kinds, so the lines of one dictionary stay together and are not
    // interrupted by those of its forms.
    for (const Nested& n : nested) Print(n.resources, n.prefix, depth + 1);
  }

 private:
  // Prints one resource; the resources of a form or tiling pattern are returned.
  vz::PdfDictionary* PrintEntry(const char* kind, vz::PdfObject* value, const std::string& name) {
    // The value was resolved by GetDirect, so this is the number of the object itself, not of one
    // that refers to it.
    const uint32_t num = value->GetObjNum();
    const vz::ByteString k(kind);
    if (k == "Font") {
      vz::Font* font = data_ ? data_->GetFont(document_, value->GetDict()) : nullptr;
      std::fprintf(out_, "font %u %s %s\n", num, name.c_str(), FontTypeName(font));
    } else if (k == "ColorSpace") {
      const vz::ColorSpace* space = data_ ? data_->GetColorSpace(document_, value) : nullptr;
      std::fprintf(out_, "colorspace %u %s %s\n", num, name.c_str(), FamilyName(space));
    } else if (k == "XObject") {
      return PrintXObject(value, num, name);
    } else if (k == "Pattern") {
      return PrintPattern(value, num, name);
    } else {
      // Only "Shading" is left of the kinds that Print passes; a new kind added there needs its
      // own branch before this one.
      PrintShading(value, num, name);
    }
    return nullptr;
  }

  vz::PdfDictionary* PrintXObject(vz::PdfObject* value, uint32_t num, const std::string& name) {
    vz::PdfStream* stream = value->AsStream();
    vz::PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
    const vz::ByteString subtype = dict ? dict->GetString("Subtype") : vz::ByteString();
    if (subtype == "Form") {
      std::fprintf(out_, "form %u %s\n", num, name.c_str());
      return dict->GetDict("Resources");
    }
    // Past this point the subtype was read from dict, so dict is not null. Other XObject subtypes
    // print nothing.
    if (subtype != "Image") return nullptr;
    std::fprintf(out_, "image %u %s %d %d ", num, name.c_str(), dict->GetInteger("Width"),
                 dict->GetInteger("Height"));
    // The line was left open above: a nonzero ImageMask ends it with "mask", otherwise the bit
    // depth does.
    const vz::PdfObject* mask = dict->GetElementValue("ImageMask");
    if (mask && mask->GetInteger() != 0)
      std::fprintf(out_, "mask\n");
    else
      std::fprintf(out_, "%d\n", dict->GetInteger("BitsPerComponent"));
    return nullptr;
  }

  // Prints the start of the line first, then each path ends it exactly once. A successful Load
  // returns early; a missing pattern or a failed Load falls through to "error" at the bottom, and
  // then the pattern's resources are not followed.
  vz::PdfDictionary* PrintPattern(vz::PdfObject* value, uint32_t num, const std::string& name) {
    vz::Pattern* pattern = data_ ? data_->GetPattern(document_, value, false) : nullptr;
    std::fprintf(out_, "pattern %u %s ", num, name.c_str());
    if (pattern && pattern->GetPatternType() == vz::Pattern::kTilingPattern) {
      auto* tiling = static_cast<vz::TilingPattern*>(pattern);
      if (tiling->Load()) {
        std::fprintf(out_, "tiling %s\n", tiling->IsColored() ? "coloured" : "uncoloured");
        const vz::PdfDictionary* dict = value->GetDict();
        return dict ? dict->GetDict("Resources") : nullptr;
      }
    } else if (pattern) {
      auto* shading = static_cast<vz::ShadingPattern*>(pattern);
      if (shading->Load()) {
        std::fprintf(out_, "shading %d\n", shading->GetShadingType());
        return nullptr;
      }
    }
    std::fprintf(out_, "error\n");
    return nullptr;
  }

  void PrintShading(vz::PdfObject* value, uint32_t num, const std::string& name) {
    // The last argument is true here and false in PrintPattern: this value is a bare shading, not
    // a pattern that wraps one. The type is checked before the cast because static_cast does not
    // check it.
    vz::Pattern* pattern = data_ ? data_->GetPattern(document_, value, true) : nullptr;
    auto* shading = pattern && pattern->GetPatternType() == vz::Pattern::kShadingPattern
                        ? static_cast<vz::ShadingPattern*>(pattern)
                        : nullptr;
    std::fprintf(out_, "shading %u %s ", num, name.c_str());
    if (shading && shading->Load())
      std::fprintf(out_, "%d %s\n", shading->GetShadingType(), FamilyName(shading->GetColorSpace()));
    else
      std::fprintf(out_, "error\n");
  }

  vz::Document* document_;
  // When this is null the loaders are skipped and the lines that depend on them report "error".
  vz::DocPageData* data_;
  std::FILE* out_;
  std::set<const vz::PdfDictionary*> seen_;
};

}  // namespace

bool PrintResourcesListing(vz::Document* document, int pageIndex, std::FILE* out) {
  vz::PdfDictionary* pageDict =
      pageIndex >= 0 && pageIndex < document->CountPages() ? document->GetPageDict(pageIndex)
                                                           : nullptr;
  // Covers both an index out of range and a page without a dictionary. A page with no resources
  // still gives true and prints nothing.
  if (!pageDict) return false;
  vz::Page page;
  page.Load(document, pageDict, false);
  ResourcesPrinter printer(document, out);
  printer.Print(page.GetResources(), std::string(), 0);
  return true;
}
