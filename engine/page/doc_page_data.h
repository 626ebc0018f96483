#ifndef VZ_ENGINE_PAGE_DOC_PAGE_DATA_H
#define VZ_ENGINE_PAGE_DOC_PAGE_DATA_H

// The resources of one document that every page shares: each font, colour
// space, pattern and ICC profile is made once, found again by the address of
// the object it came from, and released with the document; image descriptors
// are found by their stream's object number.

#include <cstdint>

#include "engine/page/object_cache.h"

namespace vz {

class ColorSpace;
class ColorSpaceLoadContext;
class Document;
class Font;
class IccProfile;
class ImageDescriptor;
class Pattern;
class PdfDictionary;
class PdfObject;
class PdfStream;

class DocPageData {
 public:
  DocPageData() = default;
  ~DocPageData();  // releases everything cached
  DocPageData(const DocPageData&) = delete;
  DocPageData& operator=(const DocPageData&) = delete;

  // The loaded font of the dictionary (cached), or null; a font that fails
  // to load is not kept, so a later request tries again.
  Font* GetFont(Document* document, PdfDictionary* fontDict);

  // A name or one-element array gives the stock space (never cached); an
  // array of two or more elements its cached space; anything else null.
  ColorSpace* GetColorSpace(Document* document, const PdfObject* object);
  ColorSpace* GetColorSpace(Document* document, const PdfObject* object,
                            ColorSpaceLoadContext& context);

  // The pattern of a pattern dictionary or stream (PatternType 1 tiling, 2
  // shading), or with forSh the shading of an sh operator; cached unloaded
  // (it loads on first use). Null for another PatternType or an object
  // without a dictionary, which is not cached.
  Pattern* GetPattern(Document* document, PdfObject* object, bool forSh);

  // The profile of the ICC stream with components channels (cached), or null
  // without memory.
  IccProfile* GetIccProfile(const PdfStream* stream, const uint8_t* data, uint32_t size,
                            int32_t components);
  IccProfile* FindIccProfile(const PdfStream* stream) const;

  // The descriptor of an image stream: shared per object number for an
  // indirect stream (owned is false: the document frees it); a new one for a
  // stream without object number, which the caller owns (owned set).
  ImageDescriptor* GetImage(Document* document, PdfStream* stream, bool& owned);

  int32_t CountFonts() const { return fonts_.GetCount(); }
  int32_t CountColorSpaces() const { return colorSpaces_.GetCount(); }
  int32_t CountPatterns() const { return patterns_.GetCount(); }

 private:
  ObjectCache fonts_;
  ObjectCache colorSpaces_;
  ObjectCache patterns_;
  ObjectCache iccProfiles_;
  TypedPtrMap<ImageDescriptor> images_;
};

// The document's caches, or null when the document has none (no page module
// was installed when it opened).
DocPageData* GetDocPageData(const Document* document);

}  // namespace vz

#endif
