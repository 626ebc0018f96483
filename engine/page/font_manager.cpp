/*
 * Substitute lookups ask the installed external mapper first and fall back to the built-in one.
 * Faces are opened on one FreeType library made on first use, and are either plain, to be handed
 * back through DoneFace, or kept in the face cache under their users. Teardown therefore runs from
 * mapper to cache to library.
 */
#include "engine/page/font_manager.h"

#include "engine/core/base/memory.h"
#include "engine/page/builtin_font_mapper.h"
#include "engine/page/freetype_library.h"

namespace vz {

FontManager::FontManager(FontGlobals* globals)
    : builtinMapper_(New<BuiltinFontMapper>(this, globals)) {}

FontManager::~FontManager() {
  Delete(builtinMapper_);  // releases its faces through DoneFace
  builtinMapper_ = nullptr;
  faceCache_.ReleaseAll();  // before the library its faces belong to
  DoneFreeTypeLibrary(library_);
  library_ = nullptr;
}

FT_Library FontManager::GetLibrary() {
  // A failed attempt leaves library_ null, so the next call tries again.
  if (!library_) library_ = NewFreeTypeLibrary();
  return library_;
}

FT_Face FontManager::FindSubstFont(Document* document, const ByteString* baseFont, bool trueType,
                                   uint32_t flags, int32_t weight, int32_t codePage,
                                   SubstFontInfo* info) {
  // Without a library neither mapper is asked, not even an external one.
  if (!GetLibrary()) return nullptr;
  if (externalMapper_) {
    FT_Face face =
        externalMapper_->MapFont(document, baseFont, trueType, flags, weight, codePage, info);
    if (face) return face;
  }
  if (!builtinMapper_) return nullptr;
  return builtinMapper_->MapFont(document, baseFont, trueType, flags, weight, codePage, info);
}

FT_Face FontManager::GetCachedFace(void* user, const ByteString* name, int32_t number,
                                   int32_t flag) {
  // The cache takes the name by reference, so a null name counts as a miss.
  return name ? faceCache_.Find(user, *name, number, flag) : nullptr;
}

FT_Face FontManager::AddCachedFace(void* user, const ByteString* name, int32_t number,
                                   int32_t flag, uint8_t* data, uint32_t size, int32_t faceIndex) {
  if (!name) return nullptr;
  return faceCache_.Add(GetLibrary(), user, *name, number, flag, data, size, faceIndex);
}

FT_Face FontManager::NewFaceFromFile(const char* path, int32_t faceIndex) {
  FT_Library library = GetLibrary();
  if (!library || !path) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path, faceIndex, &face) != 0) face = nullptr;
  // A bitmap-only face is closed at once and reported as null, like a file that cannot be read.
  if (face && !FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  // An allocation failure inside FreeType is held back until here, where no library frame is left
  // to unwind through.
  MemRaiseDeferredFailure();
  return face;
}

FT_Face FontManager::NewFaceFromMemory(const uint8_t* data, uint32_t size, int32_t faceIndex) {
  return OpenScalableFace(GetLibrary(), data, size, faceIndex);
}

void FontManager::DoneFace(FT_Face face) {
  if (face) FT_Done_Face(face);
}

}  // namespace vz
