/*
 * Makes a document's shared resources on first request and hands the same ones out afterwards. A
 * getter looks in its cache, builds what is missing under a scoped owner, enters it into the cache
 * and only then lets the owner go, so a failure on the way frees the new object and caches
 * nothing. Callers borrow what the caches hold. Stock colour spaces and images without an object
 * number stay outside them.
 */
#include "engine/page/doc_page_data.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/icc_color_space.h"
#include "engine/page/image_object.h"
#include "engine/page/pattern.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/tiling_pattern.h"

namespace vz {

namespace {

struct SpaceReleaser {
  void operator()(ColorSpace* space) const { ReleaseColorSpace(space); }
};

}  // namespace

DocPageData::~DocPageData() {
  fonts_.ReleaseAll([](void* font) { Delete(static_cast<Font*>(font)); });
  // Patterns borrow colour spaces, and their cells hold images: they go first.
  patterns_.ReleaseAll([](void* pattern) { Delete(static_cast<Pattern*>(pattern)); });
  Position position = images_.GetStartPosition();
  uint32_t num = 0;
  ImageDescriptor* image = nullptr;
  while (images_.GetNextAssoc(position, num, image)) ImageDescriptor::Release(image);
  images_.RemoveAll();
  // Spaces lend each other their bases: none is used while they go.
  colorSpaces_.ReleaseAll([](void* space) { ReleaseColorSpace(static_cast<ColorSpace*>(space)); });
  iccProfiles_.ReleaseAll([](void* profile) { Delete(static_cast<IccProfile*>(profile)); });
}

Font* DocPageData::GetFont(Document* document, PdfDictionary* fontDict) {
  if (!fontDict) return nullptr;
  if (void* cached = fonts_.Find(fontDict)) return static_cast<Font*>(cached);
  OwnedNew<Font> font(CreateFont(document, fontDict));
  // The order matters: only a font that has loaded reaches the cache, and one that cannot be added
  // is deleted by its scoped owner.
  if (!font || !font->Load() || !fonts_.Add(fontDict, font.Get())) return nullptr;
  return font.Release();
}

ColorSpace* DocPageData::GetColorSpace(Document* document, const PdfObject* object) {
  // A request from outside starts with a fresh context; spaces loaded inside another pass theirs
  // along through the overload below.
  ColorSpaceLoadContext context;
  return GetColorSpace(document, object, context);
}

ColorSpace* DocPageData::GetColorSpace(Document* document, const PdfObject* object,
                                       ColorSpaceLoadContext& context) {
  // Resolved first, so that a reference and the array it points to share one cache entry.
  const PdfObject* direct = object ? object->GetDirect() : nullptr;
  if (!direct) return nullptr;
  if (direct->IsName()) return GetStockColorSpaceByName(direct->GetString());
  const PdfArray* array = direct->AsArray();
  if (!array || array->GetCount() < 1) return nullptr;
  if (array->GetCount() == 1) return GetStockColorSpaceByName(array->GetString(0));
  if (void* cached = colorSpaces_.Find(array)) return static_cast<ColorSpace*>(cached);
  ScopedOwner<ColorSpace, SpaceReleaser> space(LoadColorSpace(document, array, context));
  // A stock space is not entered, because the destructor releases whatever the cache holds. A
  // failed load leaves here too, as null.
  if (!space || space->IsStock()) return space.Release();
  if (!colorSpaces_.Add(array, space.Get())) return nullptr;
  return space.Release();
}

Pattern* DocPageData::GetPattern(Document* document, PdfObject* object, bool forSh) {
  PdfObject* direct = object ? object->GetDirect() : nullptr;
  if (!direct) return nullptr;
  // The key does not include forSh: the first request for an object settles which kind is kept, so
  // callers have to check what they get.
  if (void* cached = patterns_.Find(direct)) return static_cast<Pattern*>(cached);
  OwnedNew<Pattern> pattern;
  if (forSh) {
    pattern.Reset(New<ShadingPattern>(document, direct, true));
  } else {
    const PdfDictionary* dict = direct->GetDict();
    const int32_t type = dict ? dict->GetInteger("PatternType") : 0;
    if (type == Pattern::kTilingPattern)
      pattern.Reset(New<TilingPattern>(document, direct));
    else if (type == Pattern::kShadingPattern)
      pattern.Reset(New<ShadingPattern>(document, direct, false));
    else
      return nullptr;
  }
  if (!pattern || !patterns_.Add(direct, pattern.Get())) return nullptr;
  return pattern.Release();
}

IccProfile* DocPageData::FindIccProfile(const PdfStream* stream) const {
  return static_cast<IccProfile*>(iccProfiles_.Find(stream));
}

IccProfile* DocPageData::GetIccProfile(const PdfStream* stream, const uint8_t* data,
                                       uint32_t size, int32_t components) {
  // On a hit, data, size and components are ignored; the values of the first request stand.
  if (IccProfile* cached = FindIccProfile(stream)) return cached;
  OwnedNew<IccProfile> profile(New<IccProfile>(data, size, components));
  if (!profile || !iccProfiles_.Add(stream, profile.Get())) return nullptr;
  return profile.Release();
}

ImageDescriptor* DocPageData::GetImage(Document* document, PdfStream* stream, bool& owned) {
  owned = false;
  if (!stream) return nullptr;
  const uint32_t num = stream->GetObjNum();
  if (num) {
    if (ImageDescriptor* cached = images_.GetValue(num)) return cached;
  }
  ScopedOwner<ImageDescriptor, ImageDescriptorReleaser> descriptor(New<ImageDescriptor>(document));
  if (!descriptor) return nullptr;
  descriptor->Init(stream);
  // Object number 0 gives nothing to find the descriptor by later, so it goes to the caller
  // instead of the cache.
  if (!num) {
    owned = true;
    return descriptor.Release();
  }
  // If the map cannot take the entry, the scoped owner releases the descriptor and the caller gets
  // null.
  if (!images_.SetAt(num, descriptor.Get())) return nullptr;
  return descriptor.Release();
}

DocPageData* GetDocPageData(const Document* document) {
  return document ? document->GetPageData() : nullptr;
}

}  // namespace vz
