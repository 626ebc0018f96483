// libFuzzer target for glyph rasterising (built and run by tools/fuzz.sh). The
// input is a font program, or the font target's form (a dictionary, a line
// "%%PROGRAM", then the program), whose program is taken. The program is
// opened as a face; its first glyphs are rendered in every anti-alias mode
// under upright, turned, mirrored, sheared and tiny matrices, and their
// outlines turned into paths.
//
// fuzz-seeds: tests/data/page/font_seeds

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/font_globals.h"
#include "engine/page/freetype_library.h"
#include "engine/page/page_module.h"
#include "engine/page/path_data.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/glyph_outline.h"
#include "engine/render/glyph_rasterizer.h"

namespace {

constexpr char kProgramMark[] = "\n%%PROGRAM\n";
constexpr long kMaxGlyphs = 24;

uint32_t g_sink = 0;

void Consume(vz::Bitmap* mask) {
  if (!mask) return;
  const int bytes = (mask->GetWidth() * mask->GetBPP() + 7) / 8;
  for (int y = 0; y < mask->GetHeight(); ++y)
    for (int x = 0; x < bytes; ++x) g_sink += mask->GetScanline(y)[x];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    vz::CreateModuleManager();
    return vz::CreatePageModule();
  }();
  if (!ready) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t mark = input.find(kProgramMark);
  const std::string program =
      mark == std::string::npos ? input : input.substr(mark + std::strlen(kProgramMark));
  FT_Face face = vz::OpenScalableFace(vz::GetFontGlobals()->GetEmbeddedLibrary(),
                                      reinterpret_cast<const uint8_t*>(program.data()),
                                      static_cast<uint32_t>(program.size()), 0);
  if (!face) return 0;
  const float matrices[][4] = {{16, 0, 0, 16}, {21, 21, 21, -21}, {-12, 0, 0, 12},
                               {0, 30, -30, 0}, {10, 0, 7, 10},   {1.2f, 0, 0, 1.4f}};
  const int modes[] = {vz::kGlyphGrey, vz::kGlyphMono, vz::kGlyphLcd};
  for (long glyph = 0; glyph < face->num_glyphs && glyph < kMaxGlyphs; ++glyph) {
    for (const auto& m : matrices) {
      vz::Matrix matrix;
      matrix.Set(m[0], m[1], m[2], m[3], 0, 0);
      for (int mode : modes) {
        vz::GlyphBitmap* mask =
            vz::RenderFaceGlyph(face, nullptr, static_cast<int32_t>(glyph), matrix, mode);
        Consume(mask);
        vz::Delete(mask);
      }
    }
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Set_Pixel_Sizes(face, 0, 64) == 0 &&
        FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      vz::PathData* path = vz::PathFromOutline(face->glyph->outline);
      if (path) g_sink += static_cast<uint32_t>(path->GetPointCount());
      vz::Delete(path);
    }
  }
  FT_Done_Face(face);
  return 0;
}
