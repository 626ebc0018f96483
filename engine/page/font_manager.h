#ifndef VZ_ENGINE_PAGE_FONT_MANAGER_H
#define VZ_ENGINE_PAGE_FONT_MANAGER_H

// Finds faces for fonts whose program is not embedded: an external mapper when
// one is installed, else the built-in mapper. Owns its own FreeType library,
// apart from the one for embedded programs.

#include <cstdint>

#include "engine/page/font_mapper.h"

namespace vz {

class BuiltinFontMapper;
class FontGlobals;

class FontManager {
 public:
  explicit FontManager(FontGlobals* globals = nullptr);
  ~FontManager();
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // The face stays the mapper's: the caller never releases it.
  virtual FT_Face FindSubstFont(Document* document, const ByteString* baseFont, bool trueType,
                                uint32_t flags, int32_t weight, int32_t codePage,
                                SubstFontInfo* info);
  // Faces that are not cached: the caller releases them with DoneFace. Memory
  // must outlive its face.
  virtual FT_Face NewFaceFromFile(const char* path, int32_t faceIndex);
  virtual FT_Face NewFaceFromMemory(const uint8_t* data, uint32_t size, int32_t faceIndex);
  virtual void DoneFace(FT_Face face);

  void SetExternalMapper(FontMapper* mapper) { externalMapper_ = mapper; }
  FontMapper* GetExternalMapper() const { return externalMapper_; }
  BuiltinFontMapper* GetBuiltinMapper() const { return builtinMapper_; }

 private:
  // The manager's library, made on first use (null when it cannot be).
  FT_Library GetLibrary();

  BuiltinFontMapper* builtinMapper_ = nullptr;
  FontMapper* externalMapper_ = nullptr;
  FT_Library library_ = nullptr;
};

}  // namespace vz

#endif
