// Fuzz target: the input is the content of a page that has a simple font (F1,
// F2) and a vertically written CID font (V1) among its resources, parsed with
// a pause after every block; then every text object's items, boxes and
// Unicode values are read, as the text listing and the renderer read them.
// fuzz-seeds: tests/data/page/text tests/data/page/content

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_parser.h"
#include "engine/page/font.h"
#include "engine/page/form_object.h"
#include "engine/page/page.h"
#include "engine/page/page_module.h"
#include "engine/page/text_object.h"

namespace {

uint32_t g_sink = 0;

// A one-page file whose content stream holds the bytes, with a classic
// cross-reference table.
std::string PagePdf(const uint8_t* data, size_t size) {
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
      " /Resources << /Font << /F1 5 0 R /F2 6 0 R /V1 7 0 R >>"
      " /XObject << /X 8 0 R >> >> >>",
      "<< /Length " + std::to_string(size) + " >>\nstream\n" +
          std::string(reinterpret_cast<const char*>(data), size) + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 32 /LastChar 34"
      " /Widths [250 -5 70000] /Encoding << /Differences [32 /space /A /uni20AC] >> >>",
      "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-V"
      " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /DW 500"
      " /DW2 [900 -800] /W [1 [300 400]]"
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>] >>",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Length 26"
      " /Resources << /Font << /F1 5 0 R >> >> >>\nstream\nBT /F1 5 Tf (in form) Tj ET\nendstream",
  };
  std::string pdf = "%PDF-1.7\n";
  std::string xref = "xref\n0 9\n0000000000 65535 f\r\n";
  int number = 1;
  for (const std::string& body : objects) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", pdf.size());
    xref += line;
    pdf += std::to_string(number++) + " 0 obj\n" + body + "\nendobj\n";
  }
  const size_t start = pdf.size();
  pdf += xref + "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) +
         "\n%%EOF\n";
  return pdf;
}

class EveryBlock : public vz::PauseHandler {
 public:
  int32_t NeedToPauseNow() override { return 1; }
};

void ReadTexts(const vz::ContentHolder& holder, int32_t depth) {
  if (depth > 40) return;
  vz::Position position = holder.GetObjectList().GetHeadPosition();
  while (position) {
    const auto* object = static_cast<const vz::PageObject*>(holder.GetObjectList().GetNext(position));
    g_sink += static_cast<uint32_t>(object->GetTransformedBBox(nullptr).right);
    if (object->GetKind() == vz::PageObjectKind::Form) {
      if (const vz::FormContent* form = static_cast<const vz::FormObject*>(object)->GetForm())
        ReadTexts(*form, depth + 1);
      continue;
    }
    if (object->GetKind() != vz::PageObjectKind::Text) continue;
    const auto* text = static_cast<const vz::TextObject*>(object);
    const vz::Font* font = text->textState ? text->textState->GetFont() : nullptr;
    g_sink += static_cast<uint32_t>(text->GetTextMatrix().a);
    for (int32_t i = 0; i < text->GetCount(); ++i) {
      const int32_t code = text->GetCode(i);
      if (i > 0) g_sink += static_cast<uint32_t>(text->GetPosition(i) != 0);
      if (code != vz::kTextKerningCode && font)
        g_sink += font->UnicodeFromCharCode(static_cast<uint32_t>(code));
    }
  }
}

void ParsePage(vz::Document* document) {
  vz::Page page;
  page.Load(document, document->GetPageDict(0), false);
  vz::ContentParser content;
  EveryBlock pause;
  vz::ProgressiveStatus status = content.Start(&page, &pause, nullptr);
  while (status == vz::ProgressiveStatus::ToBeContinued) status = content.Continue(&pause);
  ReadTexts(page, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  if (!vz::GetModuleManager()) {
    vz::CreateModuleManager();
    vz::InstallStreamCodecs();
    if (!vz::CreatePageModule()) return 0;
  }
  const std::string pdf = PagePdf(data, size);
  vz::MemoryFileAccess* file =
      vz::MemoryFileAccess::Create(pdf.data(), static_cast<uint32_t>(pdf.size()));
  if (!file) return 0;
  vz::DocumentParser parser;
  if (parser.LoadDocument(file) == vz::kLoadOk && parser.GetDocument())
    ParsePage(parser.GetDocument());
  parser.CloseParser();
  return 0;
}
