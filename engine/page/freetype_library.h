#ifndef VZ_ENGINE_PAGE_FREETYPE_LIBRARY_H
#define VZ_ENGINE_PAGE_FREETYPE_LIBRARY_H

// FreeType libraries whose memory comes from the engine's allocator (through
// the hooks that never unwind inside the library), and opening faces.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vz {

// A library with the default modules, or null when it cannot be made.
FT_Library NewFreeTypeLibrary();
void DoneFreeTypeLibrary(FT_Library library);

// A face over bytes that must outlive it, or null: a program FreeType cannot
// read, one without glyphs, and bitmap-only (non-scalable) faces are refused.
FT_Face OpenScalableFace(FT_Library library, const uint8_t* data, uint32_t size,
                         int32_t faceIndex);

}  // namespace vz

#endif
