// Font loading: the standard 14 fonts without programs (built-in faces, opened
// once and shared) and a font with an embedded CFF program (opened per font),
// each created and loaded many times. Prints microseconds per font.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/data/builtin_font_programs.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/page_module.h"
#include "engine/page/standard_fonts.h"

namespace {

using Clock = std::chrono::steady_clock;

// A one-page file whose objects 4.. are the given fonts (and object 20 a
// program stream).
std::string MakeFile(const std::string& program) {
  std::string text = "%PDF-1.4\n";
  std::string offsets;
  int count = 0;
  // Objects must be added in rising order without gaps, because the table written below is a
  // single section from 0 in which an entry's position is its object number. The offset is taken
  // before the body is appended, so it points at the object's first digit.
  auto add = [&](int num, const std::string& body) {
    // An entry is exactly 20 bytes, the fixed width a classic cross-reference table requires; with
    // the terminating null it needs 21 of the 24.
    char line[24];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", text.size());
    offsets += line;
    count = num;
    text += std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
  };
  add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  add(3, "<< /Type /Page /Parent 2 0 R >>");
  for (int32_t i = 0; i < 14; ++i)
    add(4 + i, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + vz::StandardFontName(i) +
                   " >>");
  // The embedded font is a chain: font 18 names descriptor 19, which names the program stream 20.
  add(18, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Sans /FontDescriptor 19 0 R >>");
  add(19, "<< /Type /FontDescriptor /Flags 32 /FontFile3 20 0 R >>");
  add(20, "<< /Subtype /Type1C /Length " + std::to_string(program.size()) + " >>\nstream\n" +
              program + "\nendstream");
  // Taken before the keyword is appended, since startxref must give the position of "xref" itself.
  const size_t xref = text.size();
  // The free entry 0 comes on top of the objects, so 20 objects give 21 entries and a /Size of 21.
  text += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n" + offsets;
  text += "trailer\n<< /Size " + std::to_string(count + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// Loads the fonts numbered first to last, both included, repeats times over. The range may span at
// most 16 numbers, the size of dicts.
double MicrosPerFont(vz::Document* document, uint32_t first, uint32_t last, int repeats) {
  vz::PdfDictionary* dicts[16] = {};
  // Fetched before the clock starts, so parsing the font objects is not part of the result.
  for (uint32_t num = first; num <= last; ++num)
    dicts[num - first] = document->GetIndirectObject(num)->GetDict();
  const Clock::time_point start = Clock::now();
  int loaded = 0;
  for (int r = 0; r < repeats; ++r) {
    for (uint32_t num = first; num <= last; ++num) {
      vz::Font* font = vz::CreateFont(document, dicts[num - first]);
      if (font && font->Load()) ++loaded;
      vz::Delete(font);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The time is shared among the successful loads: 14 fonts in 200 rounds are 2800 loads, so 0.028
  // s would print as 10 us. Zero stands for no font loaded and avoids a division by zero.
  return loaded ? seconds * 1e6 / loaded : 0;
}

}  // namespace

int main() {
  vz::CreateModuleManager();
  vz::CreatePageModule();
  const vz::BuiltinFontProgram& program = vz::kBuiltinFontPrograms[4];
  const std::string file =
      MakeFile(std::string(reinterpret_cast<const char*>(program.data), program.size));
  vz::DocumentParser parser;
  vz::MemoryFileAccess* access = vz::MemoryFileAccess::Create(
      reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()));
  if (!access || parser.LoadDocument(access) != vz::kLoadOk) {
    std::fprintf(stderr, "bench_fonts: the test file did not load\n");
    return 1;
  }
  // The first round opens the built-in faces.
  const double first = MicrosPerFont(parser.GetDocument(), 4, 17, 1);
  std::printf("standard 14, first load (faces opened): %.1f us per font\n", first);
  // Must come after the single round above, or the cost of opening the faces would be spread into
  // this figure.
  std::printf("standard 14, built-in faces shared:     %.1f us per font\n",
              MicrosPerFont(parser.GetDocument(), 4, 17, 200));
  std::printf("embedded CFF program (%u bytes):       %.1f us per font\n", program.size,
              MicrosPerFont(parser.GetDocument(), 18, 18, 500));
  return 0;
}
