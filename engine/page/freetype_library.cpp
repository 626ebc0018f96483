#include "engine/page/freetype_library.h"

#include FT_MODULE_H

#include "engine/core/base/memory.h"

namespace vz {

namespace {

void* FreeTypeAlloc(FT_Memory, long size) {
  return size > 0 ? MemAllocForLibrary(static_cast<size_t>(size)) : nullptr;
}

void FreeTypeFree(FT_Memory, void* block) { MemFreeForLibrary(block); }

void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block) {
  return newSize > 0 ? MemReallocForLibrary(block, static_cast<size_t>(newSize)) : nullptr;
}

// The hooks keep no state, so every library shares one record.
FT_MemoryRec_ g_engineMemory = {nullptr, FreeTypeAlloc, FreeTypeFree, FreeTypeRealloc};

}  // namespace

FT_Library NewFreeTypeLibrary() {
  const uint32_t failures = MemExhaustionCount();
  FT_Library library = nullptr;
  if (FT_New_Library(&g_engineMemory, &library) != 0) library = nullptr;
  if (library) FT_Add_Default_Modules(library);
  // A library that missed memory may lack modules: drop it before the failure
  // is raised, so that an unwinding exit leaks nothing.
  if (library && MemExhaustionCount() != failures) {
    FT_Done_Library(library);
    library = nullptr;
  }
  MemRaiseDeferredFailure();
  return library;
}

void DoneFreeTypeLibrary(FT_Library library) {
  if (library) FT_Done_Library(library);
}

FT_Face OpenScalableFace(FT_Library library, const uint8_t* data, uint32_t size,
                         int32_t faceIndex) {
  if (!library || !data || size == 0) return nullptr;
  const uint32_t failures = MemExhaustionCount();
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), faceIndex, &face) != 0)
    face = nullptr;
  if (face && (!FT_IS_SCALABLE(face) || face->num_glyphs <= 0 || face->units_per_EM == 0 ||
               MemExhaustionCount() != failures)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  MemRaiseDeferredFailure();
  return face;
}

}  // namespace vz
