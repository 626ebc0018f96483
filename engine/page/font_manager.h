#ifndef VZ_ENGINE_PAGE_FONT_MANAGER_H
#define VZ_ENGINE_PAGE_FONT_MANAGER_H

// Finds faces for fonts whose program is not embedded: an external mapper when
// one is installed, else the built-in mapper. Owns its own FreeType library,
// apart from the one for embedded programs.

#include <cstdint>

#include "engine/page/face_cache.h"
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

  // Faces an external mapper shares among documents by (name, number, flag):
  // the user is the document. GetCachedFace adds the user to a cached face;
  // AddCachedFace opens and caches one (the cache then owns the data), or
  // gives null and keeps nothing.
  virtual FT_Face GetCachedFace(void* user, const ByteString* name, int32_t number, int32_t flag);
  virtual FT_Face AddCachedFace(void* user, const ByteString* name, int32_t number, int32_t flag,
                                uint8_t* data, uint32_t size, int32_t faceIndex);
  // Drops the user (a closing document) from every cached face; a face left
  // without users is closed and its data freed.
  void ReleaseUserFaces(void* user) { faceCache_.ReleaseUser(user); }
  int32_t CountCachedFaces() const { return faceCache_.GetCount(); }

  void SetExternalMapper(FontMapper* mapper) { externalMapper_ = mapper; }
  FontMapper* GetExternalMapper() const { return externalMapper_; }
  BuiltinFontMapper* GetBuiltinMapper() const { return builtinMapper_; }

 private:
  // The manager's library, made on first use (null when it cannot be).
  FT_Library GetLibrary();

  BuiltinFontMapper* builtinMapper_ = nullptr;
  FontMapper* externalMapper_ = nullptr;
  FT_Library library_ = nullptr;
  FaceCache faceCache_;
};

}  // namespace vz

#endif
