/*
 * Gathers each font dictionary that a document's pages and annotation appearances can reach, then
 * prints one block per font. PrintFontsListing fills a single Collector for the whole document, so
 * a font or resource dictionary shared by several pages is handled once. CollectFonts and
 * CollectForm call each other to go down through nested forms. Printing waits until all pages are
 * walked, because the order comes from the sorted FontSet and not from the pages. PrintFont takes
 * its data from the loaded engine font and falls back to the raw dictionary when loading fails.
 */
#include "tools/pdfprobe/fonts_listing.h"

#include <cstdint>
#include <map>
#include <set>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/font.h"
#include "engine/page/font_factory.h"
#include "engine/page/page.h"
#include "tools/pdfprobe/name_text.h"

namespace {

// Font dictionaries by object number (0 for direct ones, which come first).
using FontSet = std::multimap<uint32_t, vz::PdfDictionary*>;

struct Collector {
  // A multimap, because several direct fonts can share the number 0 and a plain map would keep
  // just one of them.
  FontSet fonts;
  // Needed beside the multimap, which accepts equal keys: a font named by two resource
  // dictionaries would otherwise be listed twice.
  std::set<const vz::PdfDictionary*> seenFonts;
  std::set<const vz::PdfDictionary*> seenResources;
};

void CollectFonts(vz::PdfDictionary* resources, Collector& collector, int depth);

// Accepts a reference or the stream itself and ignores null and non-streams. A form without
// Resources adds nothing here, since CollectFonts returns at once on null; the fonts it borrows
// belong to the surrounding dictionary.
void CollectForm(vz::PdfObject* object, Collector& collector, int depth) {
  vz::PdfObject* value = object ? object->GetDirect() : nullptr;
  vz::PdfStream* stream = value ? value->AsStream() : nullptr;
  if (!stream || !stream->GetDict()) return;
  CollectFonts(stream->GetDict()->GetDict("Resources"), collector, depth + 1);
}

// Annotations draw their appearance streams with the resources of each.
void CollectAnnotations(vz::PdfDictionary* pageDict, Collector& collector) {
  vz::PdfArray* annots = pageDict->GetArray("Annots");
  for (int32_t i = 0; annots && i < annots->GetCount(); ++i) {
    vz::PdfDictionary* annot = annots->GetDict(i);
    vz::PdfDictionary* appearance = annot ? annot->GetDict("AP") : nullptr;
    if (!appearance) continue;
    // The normal, rollover and down appearances. Each may be one stream or a dictionary with a
    // stream per state, as for the on and off looks of a check box; all states are walked, not
    // just the current one.
    for (const char* kind : {"N", "R", "D"}) {
      vz::PdfObject* entry = appearance->GetElementValue(kind);
      if (!entry) continue;
      if (entry->IsStream()) {
        CollectForm(entry, collector, 0);
        continue;
      }
      vz::PdfDictionary* states = entry->AsDictionary();
      int32_t position = states ? states->GetStartPosition() : 0;
      while (position) {
        vz::ByteStringView key;
        CollectForm(states->GetNextElement(position, key), collector, 0);
      }
    }
  }
}

// Adds the fonts of one resource dictionary and of whatever draws through it, depth first.
void CollectFonts(vz::PdfDictionary* resources, Collector& collector, int depth) {
  FontSet& fonts = collector.fonts;
  std::set<const vz::PdfDictionary*>& seenFonts = collector.seenFonts;
  // The insert both tests and marks the dictionary. Marking it before going down ends cycles, such
  // as a form whose resources list the form itself. The depth limit bounds the recursion on long
  // chains of distinct dictionaries: levels 0 to 32 are walked.
  if (!resources || depth > 32 || !collector.seenResources.insert(resources).second) return;
  if (vz::PdfDictionary* fontDict = resources->GetDict("Font")) {
    int32_t position = fontDict->GetStartPosition();
    while (position) {
      vz::ByteStringView key;
      vz::PdfObject* entry = fontDict->GetNextElement(position, key);
      vz::PdfObject* value = entry ? entry->GetDirect() : nullptr;
      vz::PdfDictionary* font = value ? value->AsDictionary() : nullptr;
      // GetNextElement has already moved position on, so skipping an entry does not stall the
      // loop.
      if (!font || !seenFonts.insert(font).second) continue;
      fonts.emplace(font->GetObjNum(), font);
      // Type 3 glyphs draw with the font's own resources.
      if (font->GetString("Subtype") == "Type3")
        CollectFonts(font->GetDict("Resources"), collector, depth + 1);
    }
  }
  // Forms draw with their own resources (or, without them, with these).
  if (vz::PdfDictionary* xobjects = resources->GetDict("XObject")) {
    int32_t position = xobjects->GetStartPosition();
    while (position) {
      vz::ByteStringView key;
      vz::PdfObject* entry = xobjects->GetNextElement(position, key);
      vz::PdfObject* value = entry ? entry->GetDirect() : nullptr;
      vz::PdfStream* stream = value ? value->AsStream() : nullptr;
      if (!stream || !stream->GetDict()) continue;
      if (stream->GetDict()->GetString("Subtype") != "Form") continue;
      // Passes depth unchanged, because CollectForm adds the level itself.
      CollectForm(stream, collector, depth);
    }
  }
}

// Gives the listing's type word from the dictionary alone, so it also works for fonts that fail to
// load. Any other Subtype, or none, ends up as Type1; MMType1 is one such case.
const char* TypeName(const vz::PdfDictionary* fontDict) {
  const vz::ByteString subtype = fontDict->GetString("Subtype");
  if (subtype == "Type3") return "Type3";
  if (subtype == "Type0") return "CID";
  if (subtype == "TrueType") return vz::IsGbkTrueTypeFont(fontDict) ? "CID" : "TrueType";
  return "Type1";
}

bool DescriptorHasProgram(const vz::PdfDictionary* descriptor) {
  return descriptor && (descriptor->GetStream("FontFile") || descriptor->GetStream("FontFile2") ||
                        descriptor->GetStream("FontFile3"));
}

// For the fonts the factory does not read: a program in the descriptor (of the
// descendant font for Type0); a Type 3 font carries its own.
bool DictionaryHasProgram(const vz::PdfDictionary* fontDict) {
  if (fontDict->GetString("Subtype") == "Type3") return true;  // its glyph procedures
  if (DescriptorHasProgram(fontDict->GetDict("FontDescriptor"))) return true;
  vz::PdfArray* descendants = fontDict->GetArray("DescendantFonts");
  // A Type0 font keeps its descriptor on its descendant, and PDF allows exactly one descendant, so
  // element 0 is enough.
  vz::PdfDictionary* descendant = descendants ? descendants->GetDict(0) : nullptr;
  return descendant && DescriptorHasProgram(descendant->GetDict("FontDescriptor"));
}

void PrintName(const vz::ByteString& name, std::FILE* out) {
  std::fputs(NameText(name).c_str(), out);
}

// Owns the font from CreateFont until the Delete at the end. A font that cannot be created or
// loaded still gets its "font" line, filled from the dictionary, but no "code" lines.
void PrintFont(uint32_t objNum, vz::Document* document, vz::PdfDictionary* fontDict,
               std::FILE* out) {
  vz::Font* font = vz::CreateFont(document, fontDict);
  const bool loaded = font && font->Load();
  std::fprintf(out, "font %u %s ", objNum, TypeName(fontDict));
  // A composite font is listed under its own name, not its descendant's.
  const bool composite = loaded && font->GetFontType() == vz::FontType::CIDFont;
  PrintName(loaded && !composite ? font->GetBaseFont() : fontDict->GetString("BaseFont"), out);
  // A Type 3 font's glyph procedures are its program.
  const bool type3 = loaded && font->GetFontType() == vz::FontType::Type3;
  const bool embedded =
      loaded && !type3 ? font->HasEmbeddedProgram() : DictionaryHasProgram(fontDict);
  std::fprintf(out, " %d\n", embedded ? 1 : 0);
  // Codes of composite fonts are not single bytes: only simple fonts list them.
  if (loaded && !composite) {
    // Each bound keeps its own default and is then clamped to one byte: -5 and 300 become 0 and
    // 255, and FirstChar 32 without LastChar gives 32 to 255. A first code above the last prints
    // no codes.
    int32_t first = 0;
    int32_t last = 255;
    if (fontDict->KeyExist("FirstChar")) first = fontDict->GetInteger("FirstChar");
    if (fontDict->KeyExist("LastChar")) last = fontDict->GetInteger("LastChar");
    if (first < 0) first = 0;
    if (last > 255) last = 255;
    for (int32_t code = first; code <= last; ++code) {
      const int32_t glyph = font->GlyphFromCharCode(static_cast<uint32_t>(code));
      // Glyph 0 and negative results count as no glyph, so the printed codes may have gaps.
      if (glyph <= 0) continue;
      std::fprintf(out, "code %d %d %d ", code, glyph,
                   font->GetCharWidth(static_cast<uint32_t>(code)));
      const uint16_t unicode = font->UnicodeFromCharCode(static_cast<uint32_t>(code));
      if (unicode)
        std::fprintf(out, "U+%04X\n", unicode);
      else
        std::fprintf(out, "-\n");
    }
  }
  vz::Delete(font);
}

}  // namespace

void PrintFontsListing(vz::Document* document, std::FILE* out) {
  if (!document) return;
  Collector collector;
  const int32_t count = document->CountPages();
  for (int32_t index = 0; index < count; ++index) {
    vz::PdfDictionary* pageDict = document->GetPageDict(index);
    if (!pageDict) continue;
    // Resources may sit on a parent node of the page tree, so a lookup in the page dictionary
    // alone would miss them.
    vz::PdfObject* resources = vz::GetInheritedAttr(pageDict, "Resources");
    vz::PdfObject* value = resources ? resources->GetDirect() : nullptr;
    CollectFonts(value ? value->AsDictionary() : nullptr, collector, 0);
    CollectAnnotations(pageDict, collector);
  }
  // Fonts with equal numbers keep the order of insertion, so direct fonts come out in the order
  // they were found.
  for (const auto& [objNum, fontDict] : collector.fonts) PrintFont(objNum, document, fontDict, out);
}
