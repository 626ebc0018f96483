#ifndef VZ_ENGINE_PAGE_BUILTIN_FONT_MAPPER_H
#define VZ_ENGINE_PAGE_BUILTIN_FONT_MAPPER_H

// Maps every font onto one of 14 standard slots, served by the built-in
// programs. Bold has no program of its own: the mapper reports weight 700.

#include "engine/page/font_mapper.h"

namespace vz {

class FontGlobals;

// Unscaled metrics of one glyph, in font units.
struct GlyphMetrics {
  int32_t bearingX = 0;
  int32_t bearingY = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t advance = 0;
};

// Loads a glyph unscaled; false when it does not load.
bool LoadGlyphMetrics(FT_Face face, uint32_t glyph, GlyphMetrics* metrics);

// Slots of the mapper (its own order: Times-BoldItalic before Times-Italic).
constexpr int32_t kSlotCourier = 0;
constexpr int32_t kSlotHelvetica = 4;
constexpr int32_t kSlotTimes = 8;
constexpr int32_t kSlotSymbol = 12;
constexpr int32_t kSlotZapfDingbats = 13;
constexpr int32_t kBuiltinSlotCount = 14;

class BuiltinFontMapper : public FontMapper {
 public:
  // globals: where the external font provider is asked for CJK code pages
  // (may be null).
  BuiltinFontMapper(FontManager* manager, FontGlobals* globals);
  ~BuiltinFontMapper() override;
  BuiltinFontMapper(const BuiltinFontMapper&) = delete;
  BuiltinFontMapper& operator=(const BuiltinFontMapper&) = delete;

  FT_Face MapFont(Document* document, const ByteString* baseFont, bool trueType, uint32_t flags,
                  int32_t weight, int32_t codePage, SubstFontInfo* info) override;

  // The slot a font maps to by its name and flags (no face is made), with its
  // bold and italic style.
  static int32_t ChooseSlot(const ByteString& baseFont, uint32_t flags, bool* bold,
                            bool* italic);

  // The metrics of a glyph of one of the mapper's faces, loaded once for all
  // the fonts that share the face; other faces load the glyph each time.
  bool GetGlyphMetrics(FT_Face face, uint32_t glyph, GlyphMetrics* metrics);
  // FT_Get_Name_Index, through an index of the names built once for each of
  // the mapper's faces (FreeType searches every name in turn).
  FT_UInt GetNameIndex(FT_Face face, const char* name);

  // How much heavier, in em, the stems of the face's program are drawn than
  // its own (below 0: lighter), so that it matches the weight of the fonts it
  // stands for; 0 for faces that are not the mapper's.
  float GetStemCorrection(FT_Face face) const;

 private:
  // A slot's glyph names sorted in byte order (ties by glyph index).
  struct SlotNames {
    char* text = nullptr;         // every name, NUL-terminated, one after another
    uint32_t* offsets = nullptr;  // by sorted position: where the name starts in text
    uint16_t* glyphs = nullptr;   // by sorted position: the glyph index
    int32_t count = 0;
  };

  int32_t SlotOf(FT_Face face) const;
  bool BuildNames(FT_Face face, SlotNames* names);

  // Glyph metrics of a slot's face by glyph index, with a state byte each
  // (0 not yet loaded, 1 loaded, 2 does not load); null until first needed.
  struct SlotMetrics {
    GlyphMetrics* entries = nullptr;
    uint8_t* states = nullptr;
  };

  FontGlobals* globals_;
  FT_Face faces_[kBuiltinSlotCount] = {};
  SlotMetrics metrics_[kBuiltinSlotCount];
  SlotNames names_[kBuiltinSlotCount];
};

}  // namespace vz

#endif
