// The system's font files and the one face the stand-in draws every
// character set with, and the counters of what it has made.

#include "platform/gdi/gdi_objects.h"

namespace vz {
namespace gdi {

namespace {

// A CJK face covers the four CJK character sets and Latin; DejaVu Sans keeps
// Latin text drawable on a machine without it.
const char* const kSystemFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Plain globals without destructors: the face lives until the process ends,
// as a system font does, and static destruction order never matters.
const char* const* g_files = kSystemFontFiles;
int32_t g_fileCount = sizeof(kSystemFontFiles) / sizeof(kSystemFontFiles[0]);
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;
GdiCounters g_counters = {};

}  // namespace

FT_Face AcquireSystemFace() {
  if (g_face) return g_face;
  if (!g_library && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    return nullptr;
  }
  for (int32_t i = 0; i < g_fileCount && !g_face; ++i) {
    if (FT_New_Face(g_library, g_files[i], 0, &g_face) != 0) g_face = nullptr;
  }
  return g_face;
}

void SetSystemFontFiles(const char* const* paths, int32_t count) {
  g_files = paths ? paths : kSystemFontFiles;
  g_fileCount = paths ? count : static_cast<int32_t>(sizeof(kSystemFontFiles) / sizeof(kSystemFontFiles[0]));
  // Fonts made before keep their sizes on the old face, so it stays open;
  // the next font opens the new list.
  g_face = nullptr;
}

GdiCounters GetGdiCounters() { return g_counters; }

void CountCreated(ObjectKind kind) {
  if (kind == ObjectKind::Font)
    ++g_counters.fontsCreated;
  else
    ++g_counters.bitmapsCreated;
}

void CountAlive(int32_t change) { g_counters.objectsAlive += change; }

}  // namespace gdi
}  // namespace vz
