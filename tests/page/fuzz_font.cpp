// libFuzzer target for fonts (built and run by tools/fuzz.sh). The input is a
// font dictionary in PDF syntax, optionally followed by a line "%%PROGRAM" and
// the bytes of a font program. The dictionary becomes object 4 of a small
// file whose object 5 is a stream of the program, so that a dictionary can name
// it as "5 0 R"; the font is created, loaded and every code asked for. The
// program is also opened as a face on its own and its glyphs loaded.
//
// fuzz-seeds: tests/data/page/font_seeds

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/parser/document.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/font_globals.h"
#include "engine/page/freetype_library.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/small_pdf.h"

namespace {

constexpr char kProgramMark[] = "\n%%PROGRAM\n";
constexpr uint32_t kMaxGlyphsLoaded = 64;

uint32_t g_sink = 0;

void ExerciseFont(vz::Font* font) {
  for (uint32_t code = 0; code < 256; ++code) {
    g_sink += static_cast<uint32_t>(font->GlyphFromCharCode(code));
    g_sink += static_cast<uint32_t>(font->GetCharWidth(code));
    g_sink += font->UnicodeFromCharCode(code);
    vz::GlyphBox box;
    font->GetCharBBox(code, box);
    g_sink += static_cast<uint32_t>(box.left + box.top + box.right + box.bottom);
  }
  g_sink += static_cast<uint32_t>(font->CharCodeFromUnicode(0x41));
}

void ExerciseProgram(const std::string& program) {
  vz::FontGlobals* globals = vz::GetFontGlobals();
  if (!globals || program.empty()) return;
  FT_Face face = vz::OpenScalableFace(globals->GetEmbeddedLibrary(),
                                      reinterpret_cast<const uint8_t*>(program.data()),
                                      static_cast<uint32_t>(program.size()), 0);
  if (!face) return;
  const FT_Long count = face->num_glyphs;
  for (FT_Long glyph = 0; glyph < count && glyph < kMaxGlyphsLoaded; ++glyph) {
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE) == 0)
      g_sink += static_cast<uint32_t>(face->glyph->metrics.horiAdvance);
  }
  g_sink += static_cast<uint32_t>(vz::FontUnitsTo1000(face->bbox.xMax, face));
  FT_Done_Face(face);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vz_test::PageEngineReady()) return 0;
  const vz_test::SplitInput input(data, size, kProgramMark);
  const std::string& dict = input.head;
  const std::string& program = input.tail;

  ExerciseProgram(program);
  const vz_test::LoadedPdf pdf(vz_test::PagesPdf({"/Resources << /Font << /F 4 0 R >> >>"},
                                                 {{4, dict}, {5, vz_test::StreamBody("", program)}}));
  vz::Document* document = pdf.result == vz::kLoadOk ? pdf.doc() : nullptr;
  vz::PdfObject* object = document ? document->GetIndirectObject(4) : nullptr;
  vz::PdfDictionary* fontDict = object ? object->GetDict() : nullptr;
  vz::Font* font = vz::CreateFont(document, fontDict);
  if (font && font->Load()) ExerciseFont(font);
  vz::Delete(font);
  return 0;
}
