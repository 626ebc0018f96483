#ifndef VZ_ENGINE_PAGE_FACE_CACHE_H
#define VZ_ENGINE_PAGE_FACE_CACHE_H

// FreeType faces shared by name among their users (the documents whose fonts
// use them). A face lives while it has a user: when the last document that
// used it closes, the face and its font program go.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/string_map.h"
#include "engine/page/freetype_library.h"

namespace vz {

class FaceCache {
 public:
  FaceCache() : entries_(10) {}
  ~FaceCache() { ReleaseAll(); }
  FaceCache(const FaceCache&) = delete;
  FaceCache& operator=(const FaceCache&) = delete;

  // The face cached under (name, number, flag), with the user added to its
  // users; null when there is none.
  FT_Face Find(void* user, const ByteString& name, int32_t number, int32_t flag);
  // Opens the program with the library and caches the face for the user; the
  // cache then owns the data (MemFree'd with the face). Null, with nothing
  // kept and the data still the caller's, when the face cannot be opened or
  // memory runs out.
  FT_Face Add(FT_Library library, void* user, const ByteString& name, int32_t number,
              int32_t flag, uint8_t* data, uint32_t size, int32_t faceIndex);
  // Forgets the user everywhere; faces left without users are closed.
  void ReleaseUser(void* user);
  // Closes every face.
  void ReleaseAll();

  int32_t GetCount() const { return entries_.GetCount(); }

 private:
  struct Entry;

  static ByteString MakeKey(const ByteString& name, int32_t number, int32_t flag);
  static void DestroyEntry(Entry* entry);

  StringMap entries_;
};

}  // namespace vz

#endif
