// Fuzz target: the input is the content of a page that has a simple font (F1,
// F2) and a vertically written CID font (V1) among its resources, parsed with
// a pause after every block; then every text object's items, boxes and
// Unicode values are read, as the text listing and the renderer read them.
// fuzz-seeds: tests/data/page/text tests/data/page/content

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/parser/document.h"
#include "engine/page/content_parser.h"
#include "engine/page/font.h"
#include "engine/page/form_object.h"
#include "engine/page/page.h"
#include "engine/page/text_object.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/small_pdf.h"

namespace {

uint32_t g_sink = 0;

// A one-page file whose content stream holds the bytes.
std::string PagePdf(const uint8_t* data, size_t size) {
  return vz_test::PagesPdf(
      {"/MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R /F2 6 0 R "
       "/V1 7 0 R >> /XObject << /X 8 0 R >> >>"},
      {{4, vz_test::StreamBody("", std::string(reinterpret_cast<const char*>(data), size))},
       {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
       {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 32 /LastChar 34"
           " /Widths [250 -5 70000] /Encoding << /Differences [32 /space /A /uni20AC] >> >>"},
       {7, "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-V"
           " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /DW 500"
           " /DW2 [900 -800] /W [1 [300 400]]"
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>] >>"},
       {8, vz_test::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 50 50]"
                               " /Resources << /Font << /F1 5 0 R >> >>",
                               "BT /F1 5 Tf (in form) Tj ET")}});
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16) || !vz_test::PageEngineReady()) return 0;
  const vz_test::LoadedPdf pdf(PagePdf(data, size));
  if (pdf.result != vz::kLoadOk || !pdf.doc()) return 0;
  vz::Page page;
  page.Load(pdf.doc(), pdf.doc()->GetPageDict(0), false);
  vz_test::AlwaysPause pause;
  vz::ContentParser parser;
  vz_test::ParsePageToEnd(parser, page, &pause);
  ReadTexts(page, 0);
  return 0;
}
