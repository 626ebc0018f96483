#include "engine/page/face_cache.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/container/byte_string_array.h"
#include "engine/core/container/ptr_array.h"

namespace vz {

struct FaceCache::Entry {
  int32_t kind = 1;  // one face
  int32_t flag = 0;
  int32_t index = 0;
  FT_Face face = nullptr;
  uint8_t* data = nullptr;  // the font program, owned
  PtrArray users;           // no duplicates
};

ByteString FaceCache::MakeKey(const ByteString& name, int32_t number, int32_t flag) {
  ByteString key;
  key.Format("%s,%d,%d", name.c_str(), number, flag ? 1 : 0);
  return key;
}

void FaceCache::DestroyEntry(Entry* entry) {
  if (!entry) return;
  if (entry->face) FT_Done_Face(entry->face);
  MemFree(entry->data);
  Delete(entry);
}

FT_Face FaceCache::Find(void* user, const ByteString& name, int32_t number, int32_t flag) {
  Entry* entry = static_cast<Entry*>(entries_.GetValue(MakeKey(name, number, flag).AsView()));
  if (!entry) return nullptr;
  // A user that cannot be noted still gets the face; it just does not keep it.
  if (entry->users.Find(user) < 0 && entry->users.Add(user) < 0) return nullptr;
  return entry->face;
}

FT_Face FaceCache::Add(FT_Library library, void* user, const ByteString& name, int32_t number,
                       int32_t flag, uint8_t* data, uint32_t size, int32_t faceIndex) {
  if (!library || !data) return nullptr;
  const ByteString key = MakeKey(name, number, flag);
  if (entries_.GetValue(key.AsView())) return nullptr;
  OwnedNew<Entry> entry(New<Entry>());
  if (!entry || entry->users.Add(user) < 0) return nullptr;
  entry->flag = flag;
  entry->index = number;
  entry->face = OpenScalableFace(library, data, size, faceIndex);
  if (!entry->face) return nullptr;
  if (!entries_.SetAt(key.AsView(), entry.Get())) {
    FT_Done_Face(entry->face);
    return nullptr;
  }
  entry->data = data;
  return entry.Release()->face;
}

void FaceCache::ReleaseUser(void* user) {
  // Emptied entries are collected first: removing keys while walking the map
  // would lose the walk's place.
  ByteStringArray emptied;
  Position position = entries_.GetStartPosition();
  ByteString key;
  void* value = nullptr;
  while (entries_.GetNextAssoc(position, key, value)) {
    Entry* entry = static_cast<Entry*>(value);
    const int32_t at = entry->users.Find(user);
    if (at < 0) continue;
    entry->users.RemoveAt(at);
    // Without memory for the list the face stays until the cache goes.
    if (entry->users.GetSize() == 0) emptied.Add(key.AsView());
  }
  for (int32_t i = 0; i < emptied.GetSize(); ++i) {
    DestroyEntry(static_cast<Entry*>(entries_.GetValue(emptied[i].AsView())));
    entries_.RemoveKey(emptied[i].AsView());
  }
}

void FaceCache::ReleaseAll() {
  Position position = entries_.GetStartPosition();
  ByteString key;
  void* value = nullptr;
  while (entries_.GetNextAssoc(position, key, value)) DestroyEntry(static_cast<Entry*>(value));
  entries_.RemoveAll();
}

}  // namespace vz
