#include "engine/page/builtin_font_mapper.h"

#include "engine/core/base/byte_string.h"
#include "engine/data/builtin_font_programs.h"
#include "engine/page/external_font_provider.h"
#include "engine/page/font.h"
#include "engine/page/font_globals.h"
#include "engine/page/font_manager.h"

namespace vz {

namespace {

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

}  // namespace

BuiltinFontMapper::BuiltinFontMapper(FontManager* manager, FontGlobals* globals)
    : globals_(globals) {
  manager_ = manager;
}

BuiltinFontMapper::~BuiltinFontMapper() {
  for (FT_Face& face : faces_) {
    if (face && manager_) manager_->DoneFace(face);
    face = nullptr;
  }
}

int32_t BuiltinFontMapper::ChooseSlot(const ByteString& baseFont, uint32_t flags, bool* bold,
                                      bool* italic) {
  for (int32_t row = 0; row < 12; ++row) {
    if (baseFont == kStandardFontStyles[row].name) {
      *bold = kStandardFontStyles[row].bold;
      *italic = kStandardFontStyles[row].italic;
      return row;
    }
  }
  *bold = false;
  *italic = false;
  if (baseFont == "Symbol") return kSlotSymbol;
  if (baseFont == "ZapfDingbats") return kSlotZapfDingbats;

  *bold = Contains(baseFont, "Bold") || Contains(baseFont, "bold") ||
          (flags & kFontFlagForceBold) != 0;
  *italic = Contains(baseFont, "Italic") || Contains(baseFont, "italic") ||
            Contains(baseFont, "Oblique") || Contains(baseFont, "oblique") ||
            (flags & kFontFlagItalic) != 0;
  int32_t base = kSlotHelvetica;
  if (flags & kFontFlagFixedPitch)
    base = kSlotCourier;
  else if (flags & kFontFlagSerif)
    base = kSlotTimes;
  if (*bold) return base + (*italic ? 2 : 1);
  return base + (*italic ? 3 : 0);
}

FT_Face BuiltinFontMapper::MapFont(Document*, const ByteString* baseFont, bool trueType,
                                   uint32_t flags, int32_t weight, int32_t codePage,
                                   SubstFontInfo* info) {
  ExternalFontProvider* provider = globals_ ? globals_->GetExternalFontProvider() : nullptr;
  static const ByteString kNoName;
  const ByteString& name = baseFont ? *baseFont : kNoName;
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
  if (!faces_[slot] && manager_) {
    const BuiltinFontProgram& program = kBuiltinFontPrograms[slot];
    faces_[slot] = manager_->NewFaceFromMemory(program.data, program.size, 0);
  }
  return faces_[slot];
}

}  // namespace vz
