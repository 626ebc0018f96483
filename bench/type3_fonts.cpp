// Type 3 fonts of the corpus: each file's Type 3 fonts loaded and every glyph
// built, with the time it takes and the process's peak memory afterwards.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/page_module.h"
#include "engine/page/type3_font.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"

namespace {

// The peak is a high-water mark for the whole process, in kilobytes on Linux. It never falls, so a
// file's figure also reflects the files handled before it.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  vz::InstallStreamCodecs();
  vz::CreateModuleManager();
  vz::CreatePageModule();
  std::printf("%-60s %6s %7s %9s %9s\n", "file", "fonts", "glyphs", "ms", "peak-MB");
  for (const vz_test::CorpusFile& file : vz_test::ReadCorpusManifest()) {
    if (file.fonts.find("Type 3") == std::string::npos) continue;
    // The clock starts before the file is opened, so the time includes parsing the document as
    // well as building its glyphs.
    const auto start = std::chrono::steady_clock::now();
    vz::DocumentParser parser;
    if (parser.LoadDocument(vz::DiskFileAccess::Open(file.path.c_str())) != 0) continue;
    vz::Document* document = parser.GetDocument();
    int fonts = 0;
    int glyphs = 0;
    // Walks the object numbers instead of the pages, so fonts that no page uses are found too.
    // Object 0 heads the free list in a PDF and is never a real object.
    for (int32_t n = 1; n <= parser.GetLastObjNum(); ++n) {
      vz::PdfObject* object = document->GetIndirectObject(static_cast<uint32_t>(n));
      vz::PdfDictionary* dict = object ? object->AsDictionary() : nullptr;
      if (!dict || dict->GetString("Subtype") != "Type3") continue;
      vz::Font* font = vz::GetDocPageData(document)->GetFont(document, dict);
      // The dictionary's subtype alone does not prove which class was created; this check is what
      // makes the cast to Type3Font below valid.
      if (!font || font->GetFontType() != vz::FontType::Type3) continue;
      ++fonts;
      // Type 3 fonts use single-byte codes, so 256 codes cover the whole font.
      for (uint32_t code = 0; code < 256; ++code)
        if (static_cast<vz::Type3Font*>(font)->LoadChar(code)) ++glyphs;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-60s %6d %7d %9.1f %9.1f\n", file.name.c_str(), fonts, glyphs, ms,
                PeakKilobytes() / 1024.0);
  }
  // The parser lives inside the loop body, so each document is gone before the modules are
  // destroyed.
  vz::DestroyModuleManager(vz::GetModuleManager());
  return 0;
}
