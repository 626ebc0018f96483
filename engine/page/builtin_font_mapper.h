#ifndef VZ_ENGINE_PAGE_BUILTIN_FONT_MAPPER_H
#define VZ_ENGINE_PAGE_BUILTIN_FONT_MAPPER_H

// Maps every font onto one of 14 standard slots, served by the built-in
// programs. Bold has no program of its own: the mapper reports weight 700.

#include "engine/page/font_mapper.h"

namespace vz {

class FontGlobals;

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

 private:
  FontGlobals* globals_;
  FT_Face faces_[kBuiltinSlotCount] = {};
};

}  // namespace vz

#endif
