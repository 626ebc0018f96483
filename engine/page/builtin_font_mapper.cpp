/*
 * Serves fonts from a fixed set of built-in programs. MapFont has ChooseSlot turn the name and
 * flags into a slot, opens that slot's face on first use and hands the same face to later fonts.
 * The metrics and name lookups go the other way: SlotOf finds the slot of a face, and that slot's
 * cache is filled on demand. Faces and caches live until the destructor, and a face from elsewhere
 * bypasses the caches and goes straight to FreeType.
 */
#include "engine/page/builtin_font_mapper.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/data/builtin_font_programs.h"
#include "engine/page/external_font_provider.h"
#include "engine/page/font.h"
#include "engine/page/font_globals.h"
#include "engine/page/font_manager.h"

namespace vz {

namespace {

// The row number in the table below is also the slot number, so the rows must keep the order of
// the slot constants: four styles per family, each as regular, bold, bold italic, italic.
struct SlotStyle {
  const char* name;
  bool bold;
  bool italic;
};

// Rows 0-11 of the slots.
const SlotStyle kStandardFontStyles[12] = {
    {"Courier", false, false},           {"Courier-Bold", true, false},
    {"Courier-BoldOblique", true, true}, {"Courier-Oblique", false, true},
    {"Helvetica", false, false},         {"Helvetica-Bold", true, false},
    {"Helvetica-BoldOblique", true, true}, {"Helvetica-Oblique", false, true},
    {"Times-Roman", false, false},       {"Times-Bold", true, false},
    {"Times-BoldItalic", true, true},    {"Times-Italic", false, true},
};

bool Contains(const ByteString& text, const char* word) { return text.Find(word) >= 0; }

constexpr float kFixedPitchStemCorrection = -0.03f;

}  // namespace

// The manager is set in the body because manager_ is an inherited member, which an initializer
// list cannot name.
BuiltinFontMapper::BuiltinFontMapper(FontManager* manager, FontGlobals* globals)
    : globals_(globals) {
  manager_ = manager;
}

// Closes the faces through the manager, which must therefore still exist here unless manager_ is
// null.
BuiltinFontMapper::~BuiltinFontMapper() {
  for (FT_Face& face : faces_) {
    if (face && manager_) manager_->DoneFace(face);
    face = nullptr;
  }
  for (SlotMetrics& slot : metrics_) {
    MemFree(slot.entries);
    MemFree(slot.states);
  }
  for (SlotNames& slot : names_) {
    MemFree(slot.text);
    MemFree(slot.offsets);
    MemFree(slot.glyphs);
  }
}

// The test of face matters: slots not opened yet hold null, so a null face would otherwise match
// the first of them.
int32_t BuiltinFontMapper::SlotOf(FT_Face face) const {
  for (int32_t slot = 0; face && slot < kBuiltinSlotCount; ++slot)
    if (faces_[slot] == face) return slot;
  return -1;
}

float BuiltinFontMapper::GetStemCorrection(FT_Face face) const {
  // The fixed-pitch programs have stems of about 0.085 em where the
  // typewriter faces they stand for have about 0.05 em.
  const int32_t slot = SlotOf(face);
  // Slots 0 to 3 are the Courier styles: slot 2 gives -0.03, while slot 4 and a foreign face (-1)
  // give 0.
  return slot >= kSlotCourier && slot < kSlotHelvetica ? kFixedPitchStemCorrection : 0.0f;
}

bool LoadGlyphMetrics(FT_Face face, uint32_t glyph, GlyphMetrics* metrics) {
  // FreeType loads into the one glyph slot of the face, which the next load overwrites, so the
  // values are copied out. On failure metrics keeps what it held.
  if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return false;
  const FT_Glyph_Metrics& loaded = face->glyph->metrics;
  // Unscaled values are font units, well inside 32 bits.
  metrics->bearingX = static_cast<int32_t>(loaded.horiBearingX);
  metrics->bearingY = static_cast<int32_t>(loaded.horiBearingY);
  metrics->width = static_cast<int32_t>(loaded.width);
  metrics->height = static_cast<int32_t>(loaded.height);
  metrics->advance = static_cast<int32_t>(loaded.horiAdvance);
  return true;
}

bool BuiltinFontMapper::GetGlyphMetrics(FT_Face face, uint32_t glyph, GlyphMetrics* metrics) {
  const int32_t slot = SlotOf(face);
  // The cache arrays have num_glyphs entries, so a glyph beyond them must not reach the indexing
  // below. A null face also leaves here, as its slot is -1.
  if (slot < 0 || glyph >= static_cast<uint32_t>(face->num_glyphs))
    return LoadGlyphMetrics(face, glyph, metrics);
  SlotMetrics& cache = metrics_[slot];
  if (!cache.entries) {
    const size_t count = static_cast<size_t>(face->num_glyphs);
    OwnedMemory<GlyphMetrics> entries(
        static_cast<GlyphMetrics*>(MemAllocArray(count, sizeof(GlyphMetrics))));
    OwnedMemory<uint8_t> states(static_cast<uint8_t*>(MemAllocArray(count, 1)));
    // Without memory for both arrays the glyph is loaded directly and the cache stays empty, so a
    // later call tries again. Setting both together lets the test of entries stand for states too.
    if (!entries || !states) return LoadGlyphMetrics(face, glyph, metrics);
    std::memset(states.Get(), 0, count);
    cache.entries = entries.Release();
    cache.states = states.Release();
  }
  // A failed load is remembered as 2, so a broken glyph is not tried again each time.
  if (cache.states[glyph] == 0)
    cache.states[glyph] = LoadGlyphMetrics(face, glyph, &cache.entries[glyph]) ? 1 : 2;
  if (cache.states[glyph] != 1) return false;
  *metrics = cache.entries[glyph];
  return true;
}

// Builds the index in two passes over the glyphs, one to measure the text and one to copy it.
// Names .notdef, B, A need 8 + 2 + 2 = 12 bytes and start at 0, 8 and 10; sorted, the glyphs are
// 0, 2, 1 and the offsets 0, 10, 8.
bool BuiltinFontMapper::BuildNames(FT_Face face, SlotNames* names) {
  const int32_t count = static_cast<int32_t>(face->num_glyphs);
  // Glyph indices are stored in 16 bits, hence the upper limit.
  if (count <= 0 || count > 0xFFFF || !FT_HAS_GLYPH_NAMES(face)) return false;
  char name[64];
  size_t total = 0;
  for (int32_t glyph = 0; glyph < count; ++glyph) {
    if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(glyph), name, sizeof(name)) != 0) return false;
    name[sizeof(name) - 1] = '\0';
    total += std::strlen(name) + 1;
  }
  OwnedMemory<char> text(static_cast<char*>(MemAlloc(total)));
  OwnedMemory<uint32_t> offsets(
      static_cast<uint32_t*>(MemAllocArray(static_cast<size_t>(count), sizeof(uint32_t))));
  OwnedMemory<uint16_t> glyphs(
      static_cast<uint16_t*>(MemAllocArray(static_cast<size_t>(count), sizeof(uint16_t))));
  if (!text || !offsets || !glyphs) return false;
  size_t at = 0;
  for (int32_t glyph = 0; glyph < count; ++glyph) {
    FT_Get_Glyph_Name(face, static_cast<FT_UInt>(glyph), name, sizeof(name));
    name[sizeof(name) - 1] = '\0';
    const size_t length = std::strlen(name) + 1;
    if (at + length > total) return false;  // the names changed between the passes
    std::memcpy(text.Get() + at, name, length);
    offsets.Get()[glyph] = static_cast<uint32_t>(at);
    glyphs.Get()[glyph] = static_cast<uint16_t>(glyph);
    at += length;
  }
  // Sort the glyphs by name; the offsets follow.
  const char* base = text.Get();
  const uint32_t* byGlyph = offsets.Get();
  // Equal names are ordered by glyph index, so the search in GetNameIndex finds the lowest glyph
  // of that name.
  std::sort(glyphs.Get(), glyphs.Get() + count, [base, byGlyph](uint16_t a, uint16_t b) {
    const int c = std::strcmp(base + byGlyph[a], base + byGlyph[b]);
    return c != 0 ? c < 0 : a < b;
  });
  // The comparison reads the offsets by glyph index, so they must stay in place during the sort;
  // the sorted order goes into a second array.
  OwnedMemory<uint32_t> sorted(
      static_cast<uint32_t*>(MemAllocArray(static_cast<size_t>(count), sizeof(uint32_t))));
  if (!sorted) return false;
  for (int32_t i = 0; i < count; ++i) sorted.Get()[i] = byGlyph[glyphs.Get()[i]];
  // The slot is changed only after every step has succeeded, because a non-null text is what marks
  // the index as built.
  names->text = text.Release();
  names->offsets = sorted.Release();
  names->glyphs = glyphs.Release();
  names->count = count;
  return true;
}

FT_UInt BuiltinFontMapper::GetNameIndex(FT_Face face, const char* name) {
  if (!face || !name) return 0;
  const int32_t slot = SlotOf(face);
  // Slot 0 only gives the reference something to bind to for a foreign face; the next test leaves
  // before it is used.
  SlotNames& names = names_[slot < 0 ? 0 : slot];
  if (slot < 0 || (!names.text && !BuildNames(face, &names)))
    return FT_Get_Name_Index(face, const_cast<char*>(name));
  // Binary search: names before low sort below the wanted one, names from high on do not.
  int32_t low = 0;
  int32_t high = names.count;  // the first position whose name is not below
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (std::strcmp(names.text + names.offsets[middle], name) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < names.count && std::strcmp(names.text + names.offsets[low], name) == 0)
    return names.glyphs[low];
  return 0;
}

int32_t BuiltinFontMapper::ChooseSlot(const ByteString& baseFont, uint32_t flags, bool* bold,
                                      bool* italic) {
  // An exact standard name settles slot and style by itself; the flags are not consulted.
  for (int32_t row = 0; row < 12; ++row) {
    if (baseFont == kStandardFontStyles[row].name) {
      *bold = kStandardFontStyles[row].bold;
      *italic = kStandardFontStyles[row].italic;
      return row;
    }
  }
  *bold = false;
  *italic = false;
  // These two have no styled variants, so they report neither bold nor italic whatever the flags
  // say.
  if (baseFont == "Symbol") return kSlotSymbol;
  if (baseFont == "ZapfDingbats") return kSlotZapfDingbats;

  *bold = Contains(baseFont, "Bold") || Contains(baseFont, "bold") ||
          (flags & kFontFlagForceBold) != 0;
  *italic = Contains(baseFont, "Italic") || Contains(baseFont, "italic") ||
            Contains(baseFont, "Oblique") || Contains(baseFont, "oblique") ||
            (flags & kFontFlagItalic) != 0;
  int32_t base = kSlotHelvetica;
  // Fixed pitch wins over serif when both flags are set.
  if (flags & kFontFlagFixedPitch)
    base = kSlotCourier;
  else if (flags & kFontFlagSerif)
    base = kSlotTimes;
  // Adds the style's place within the family: a serif font whose name contains BoldItalic gets 8 +
  // 2 = 10, Times-BoldItalic.
  if (*bold) return base + (*italic ? 2 : 1);
  return base + (*italic ? 3 : 0);
}

FT_Face BuiltinFontMapper::MapFont(Document*, const ByteString* baseFont, bool trueType,
                                   uint32_t flags, int32_t weight, int32_t codePage,
                                   SubstFontInfo* info) {
  ExternalFontProvider* provider = globals_ ? globals_->GetExternalFontProvider() : nullptr;
  static const ByteString kNoName;
  const ByteString& name = baseFont ? *baseFont : kNoName;
  // With a code page and a provider no built-in face is chosen: the caller gets null, and the
  // provider's charset in info.
  if (codePage != 0 && provider) {
    const int32_t charset = provider->GetCharset(name, trueType, flags, weight, codePage, info);
    if (info) info->charset = charset;
    return nullptr;
  }
  bool bold = false;
  bool italic = false;
  const int32_t slot = ChooseSlot(name, flags, &bold, &italic);
  if (info) {
    info->flags = italic ? kSubstItalic : 0;
    info->weight = bold ? 700 : 400;
  }
  // A face that could not be made leaves the slot null, so the next request tries again. The
  // mapper keeps ownership of the face it returns.
  if (!faces_[slot] && manager_) {
    const BuiltinFontProgram& program = kBuiltinFontPrograms[slot];
    faces_[slot] = manager_->NewFaceFromMemory(program.data, program.size, 0);
  }
  return faces_[slot];
}

}  // namespace vz
