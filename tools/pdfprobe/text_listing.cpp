#include "tools/pdfprobe/text_listing.h"

#include "engine/core/parser/document.h"
#include "engine/page/content_holder.h"
#include "engine/page/cmap_packs.h"
#include "engine/page/content_parser.h"
#include "engine/page/font.h"
#include "engine/page/form_object.h"
#include "engine/page/page.h"
#include "engine/page/text_object.h"

namespace {

constexpr uint16_t kReplacementCharacter = 0xFFFD;

void AppendUtf8(uint16_t unicode, std::string& out) {
  if (unicode < 0x80) {
    out += static_cast<char>(unicode);
  } else if (unicode < 0x800) {
    out += static_cast<char>(0xC0 | unicode >> 6);
    out += static_cast<char>(0x80 | (unicode & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | unicode >> 12);
    out += static_cast<char>(0x80 | (unicode >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (unicode & 0x3F));
  }
}

void ListTextObject(const vz::TextObject& text, std::string& out) {
  const vz::Font* font = text.textState ? text.textState->GetFont() : nullptr;
  for (int32_t i = 0; i < text.GetCount(); ++i) {
    const int32_t code = text.GetCode(i);
    if (code == vz::kTextKerningCode) continue;
    uint16_t unicode = font ? font->UnicodeFromCharCode(static_cast<uint32_t>(code)) : 0;
    // Surrogate halves and NUL stand for nothing printable on their own.
    if (unicode == 0 || (unicode >= 0xD800 && unicode <= 0xDFFF)) unicode = kReplacementCharacter;
    AppendUtf8(unicode, out);
  }
  out += '\n';
}

void ListHolderText(const vz::ContentHolder& holder, int32_t depth, std::string& out) {
  // Forms nest only as deep as the parser lets them; this bound only keeps a
  // damaged tree from recursing without end.
  if (depth > 64) return;
  vz::Position position = holder.GetObjectList().GetHeadPosition();
  while (position) {
    const auto* object = static_cast<const vz::PageObject*>(holder.GetObjectList().GetNext(position));
    if (object->GetKind() == vz::PageObjectKind::Text) {
      ListTextObject(*static_cast<const vz::TextObject*>(object), out);
    } else if (object->GetKind() == vz::PageObjectKind::Form) {
      const vz::FormContent* form = static_cast<const vz::FormObject*>(object)->GetForm();
      if (form) ListHolderText(*form, depth + 1, out);
    }
  }
}

}  // namespace

std::string ListText(const vz::ContentHolder& holder) {
  std::string out;
  ListHolderText(holder, 0, out);
  return out;
}

bool PrintTextListing(vz::Document* document, int32_t index, std::FILE* out) {
  if (!document || index < 0 || index >= document->CountPages()) return false;
  // The CJK packs, as the viewer registers them at start-up: without them a
  // predefined CMap and its collection's Unicode table do not exist.
  vz::RegisterGB1CMapPack();
  vz::RegisterCNS1CMapPack();
  vz::RegisterJapan1CMapPack();
  vz::RegisterKorea1CMapPack();
  vz::Page page;
  page.Load(document, document->GetPageDict(index), false);
  // Text only: paths, images and shadings are skipped, forms still parsed.
  vz::ParseOptions options;
  options.textOnly = 1;
  vz::ContentParser parser;
  vz::ProgressiveStatus status = parser.Start(&page, nullptr, &options);
  while (status == vz::ProgressiveStatus::ToBeContinued) status = parser.Continue(nullptr);
  const std::string listing = ListText(page);
  std::fputs(listing.c_str(), out);
  return true;
}
