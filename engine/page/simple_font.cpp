/*
 * Loads fonts whose codes are one byte and answers questions about them from 256-entry tables of
 * glyphs, widths, boxes and Unicode values. LoadCommon drives the loading in a fixed order:
 * descriptor, widths, encoding, face, glyph map, then metrics, each step using what the earlier
 * ones left. Glyph names come from the Differences table first and the base encoding second. The
 * free functions at the end handle encodings and the choice of a charmap.
 */
#include "engine/page/simple_font.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/builtin_font_mapper.h"
#include "engine/page/font_globals.h"
#include "engine/page/glyph_names.h"
#include "engine/page/standard_fonts.h"

namespace vz {

namespace {

// Scales a horizontal edge by width / advance: edge 500 with width 600 and advance 500 becomes
// 600. The product is taken in 64 bits and the result clamped to 16. The advance must not be 0;
// the caller checks it.
int16_t ScaleBoxEdge(int16_t edge, int32_t width, int32_t advance) {
  const int64_t scaled = static_cast<int64_t>(edge) * width / advance;
  if (scaled > INT16_MAX) return INT16_MAX;
  if (scaled < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(scaled);
}

}  // namespace

SimpleFont::SimpleFont(Document* document, PdfDictionary* fontDict, FontType type)
    : Font(document, fontDict, type) {
  std::memset(unicodes_, 0, sizeof(unicodes_));
  std::memset(glyphs_, 0xFF, sizeof(glyphs_));
  std::memset(widths_, 0, sizeof(widths_));
}

SimpleFont::~SimpleFont() { DeleteDifferences(); }

void SimpleFont::DeleteDifferences() { FreeDifferences(differences_); }

// The strings were built by placement new in raw memory, so each is destroyed by hand before the
// block is freed. Nulling the pointer makes a second call harmless, as when the destructor runs
// after LoadCommon.
void FreeDifferences(ByteString*& differences) {
  if (!differences) return;
  for (int32_t i = 0; i < 256; ++i) differences[i].~ByteString();
  MemFree(differences);
  differences = nullptr;
}

bool SimpleFont::IsUnicodeCompatible() const {
  return baseEncoding_ != kEncodingBuiltin && baseEncoding_ != kEncodingSymbol &&
         baseEncoding_ != kEncodingZapfDingbats;
}

int32_t SimpleFont::GlyphFromCharCode(uint32_t code) const {
  const uint16_t glyph = glyphs_[code & 0xFF];
  return glyph == kNoGlyph ? -1 : glyph;
}

void SimpleFont::GetCharBBox(uint32_t code, GlyphBox& box) const {
  const ShortGlyphBox& stored = boxes_[code & 0xFF];
  box.left = stored.left;
  box.top = stored.top;
  box.right = stored.right;
  box.bottom = stored.bottom;
}

int32_t SimpleFont::CharCodeFromUnicode(uint32_t unicode) const {
  const uint16_t value = static_cast<uint16_t>(unicode);
  // When several codes share a Unicode value, the lowest one wins.
  for (int32_t code = 0; code < 256; ++code)
    if (unicodes_[code] == value) return code;
  return -1;
}

const char* SimpleFont::CharName(uint32_t code) const {
  return GetCharName(baseEncoding_, differences_, code);
}

// Gives the mapper only for a substitute face. Null sends the callers to FreeType directly, as for
// an embedded program.
BuiltinFontMapper* SimpleFont::SubstituteMapper() const {
  if (HasEmbeddedProgram() || !face_) return nullptr;
  FontGlobals* globals = GetFontGlobals();
  return globals ? globals->GetFontManager()->GetBuiltinMapper() : nullptr;
}

FT_UInt SimpleFont::GlyphIndexOfName(const char* name) const {
  if (!face_ || !name) return 0;
  if (BuiltinFontMapper* mapper = SubstituteMapper()) return mapper->GetNameIndex(face_, name);
  // FreeType answers 0 for an unknown name, the same value this method gives without a face or a
  // name.
  return FT_Get_Name_Index(face_, const_cast<char*>(name));
}

void SimpleFont::LoadWidths(PdfDictionary* descriptor) {
  PdfArray* widths = fontDict_->GetArray("Widths");
  if (!widths) return;
  if (descriptor && descriptor->KeyExist("MissingWidth")) {
    const uint16_t missing = static_cast<uint16_t>(descriptor->GetInteger("MissingWidth"));
    for (uint16_t& width : widths_) width = missing;
  }
  // 64-bit bounds: FirstChar and LastChar come from the file.
  const int64_t count = widths->GetCount();
  const int64_t firstChar = fontDict_->GetInteger("FirstChar");
  int64_t lastChar = fontDict_->GetInteger("LastChar");
  // A LastChar that is 0 or runs past the array is cut to the widths present. FirstChar 32 with
  // three widths and LastChar 40 ends at 34.
  if (lastChar == 0 || lastChar >= firstChar + count) lastChar = firstChar + count - 1;
  if (lastChar > 255) lastChar = 255;
  // A negative FirstChar skips the widths before code 0: with -2, code 0 takes array entry 2.
  for (int64_t code = firstChar < 0 ? 0 : firstChar; code <= lastChar; ++code) {
    // The table is 16-bit: a width is stored as its low 16 bits.
    widths_[code] = static_cast<uint16_t>(widths->GetInteger(static_cast<int32_t>(code - firstChar)));
  }
}

void SimpleFont::FillStandardWidths() {
  // A standard font without Widths takes the standard metrics, so that bold
  // faces drawn from the upright programs still advance by their own widths.
  const int32_t index = StandardWidthIndex();
  if (index < 0 || HasEmbeddedProgram() || fontDict_->GetArray("Widths")) return;
  for (uint32_t code = 0; code < 256; ++code) {
    int32_t width = 0;
    if (GetStandardGlyphWidth(index, CharName(code), &width))
      widths_[code] = static_cast<uint16_t>(width);
  }
}

bool SimpleFont::LoadCommon() {
  PdfDictionary* descriptor = fontDict_->GetDict("FontDescriptor");
  if (descriptor) LoadFontDescriptor(descriptor);
  // Widths come before the substitute font, since LoadSubstFont judges the pitch by them.
  LoadWidths(descriptor);
  if (PdfObject* encoding = fontDict_->GetElementValue("Encoding")) {
    LoadPdfEncoding(*this, encoding, baseEncoding_, differences_, HasEmbeddedProgram(),
                    fontType_ == FontType::TrueType);
  }
  if (HasEmbeddedProgram()) {
    // Drops a subset prefix of six characters and a plus sign: "ABCDEF+Arial" becomes "Arial".
    if (baseFont_.GetLength() > 7 && baseFont_[6] == '+') baseFont_ = baseFont_.Mid(7);
  } else {
    LoadSubstFont();
  }
  LoadGlyphMap();
  // This must run while the Differences still exist, because it looks widths up by glyph name, and
  // before LoadCharMetrics, which fits substitute glyphs to the widths.
  FillStandardWidths();
  DeleteDifferences();
  // Without a face the font still loads, with its widths but no glyph metrics.
  if (!face_) return true;
  LoadCharMetrics();
  // Lower-case codes borrow the capitals 32 places below, so 97 takes the entries of 65. Boxes and
  // widths are copied too, hence the place after LoadCharMetrics.
  if (flags_ & kFontFlagAllCap) {
    for (uint32_t code = 'a'; code <= 'z'; ++code) {
      // An embedded font keeps the lower-case glyphs it has.
      if (glyphs_[code] != kNoGlyph && HasEmbeddedProgram()) continue;
      glyphs_[code] = glyphs_[code - 32];
      widths_[code] = widths_[code - 32];
      boxes_[code] = boxes_[code - 32];
    }
  }
  CheckFontMetrics();
  return true;
}

void SimpleFont::LoadCharMetrics() {
  // A substitute face is shared: its mapper keeps the metrics of its glyphs.
  BuiltinFontMapper* mapper = SubstituteMapper();
  for (uint32_t code = 0; code < 256; ++code) {
    if (glyphs_[code] == kNoGlyph) continue;
    GlyphMetrics metrics;
    const bool loaded = mapper ? mapper->GetGlyphMetrics(face_, glyphs_[code], &metrics)
                               : LoadGlyphMetrics(face_, glyphs_[code], &metrics);
    if (!loaded) continue;
    ShortGlyphBox& box = boxes_[code];
    box.left = FontUnitsTo1000(metrics.bearingX, face_);
    box.top = FontUnitsTo1000(metrics.bearingY, face_);
    box.right = FontUnitsTo1000(static_cast<int64_t>(metrics.bearingX) + metrics.width, face_);
    box.bottom = FontUnitsTo1000(static_cast<int64_t>(metrics.bearingY) - metrics.height, face_);
    const int32_t advance = FontUnitsTo1000(metrics.advance, face_);
    // A width of 0 counts as not given, and the face's own advance fills it in.
    if (widths_[code] == 0) {
      widths_[code] = static_cast<uint16_t>(advance);
    } else if (advance != 0 && !HasEmbeddedProgram()) {
      // Substitute glyphs are squeezed or stretched to the font's widths.
      box.left = ScaleBoxEdge(box.left, widths_[code], advance);
      box.right = ScaleBoxEdge(box.right, widths_[code], advance);
    }
  }
  MemRaiseDeferredFailure();
}

void SimpleFont::LoadSubstFont() {
  // If all non-zero widths agree, the font is taken as fixed pitch, so that the flag can steer the
  // search for a substitute below. Zero widths are left out, as they stand for codes without one.
  if (!(flags_ & kFontFlagFixedPitch)) {
    uint16_t common = 0;
    bool same = true;
    for (uint16_t width : widths_) {
      if (width == 0) continue;
      if (common == 0)
        common = width;
      else if (width != common)
        same = false;
    }
    if (common != 0 && same) flags_ |= kFontFlagFixedPitch;
  }
  substInfo_ = New<SubstFontInfo>();
  if (!substInfo_) return;
  FontGlobals* globals = GetFontGlobals();
  if (!globals) return;
  face_ = globals->GetFontManager()->FindSubstFont(document_, &baseFont_,
                                                   fontType_ == FontType::TrueType, flags_,
                                                   fontWeight_, 0, substInfo_);
  // The flags follow the face actually found, replacing what the descriptor said about symbols.
  if (substInfo_->flags & kSubstNonSymbolic)
    flags_ = (flags_ & ~kFontFlagSymbolic) | kFontFlagNonsymbolic;
}

void LoadPdfEncoding(const Font& font, const PdfObject* encoding, FontEncodingId& baseEncoding,
                     ByteString*& differences, bool hasFontFile, bool isTrueType) {
  if (!encoding) return;
  if (encoding->IsName()) {
    // These two built-in encodings outrank an encoding given by name.
    if (baseEncoding == kEncodingSymbol || baseEncoding == kEncodingZapfDingbats) return;
    if (isTrueType && (font.GetFlags() & kFontFlagSymbolic) && font.GetBaseFont() == "Symbol")
      return;
    GetPredefinedEncoding(baseEncoding, encoding->GetString());
    return;
  }
  PdfDictionary* dict = encoding->AsDictionary();
  if (!dict) return;
  GetPredefinedEncoding(baseEncoding, dict->GetString("BaseEncoding"));
  // Differences need a base to amend. An embedded program other than TrueType keeps its built-in
  // encoding as that base; the others fall back to the standard one.
  if ((!hasFontFile || isTrueType) && baseEncoding == kEncodingBuiltin)
    baseEncoding = kEncodingStandard;
  PdfArray* list = dict->GetArray("Differences");
  if (!list || differences) return;
  void* memory = MemAllocArray(256, sizeof(ByteString));
  if (!memory) return;
  differences = static_cast<ByteString*>(memory);
  for (int32_t i = 0; i < 256; ++i) ::new (&differences[i]) ByteString();
  uint32_t code = 0;
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    PdfObject* element = list->GetElementValue(i);
    if (!element) continue;
    if (element->IsName()) {
      // A number sets the code and each name then takes the next one. The list 65 /B /C 300 /X
      // names 65 B, 66 C and, since 300 & 0xFF is 44, 44 X.
      differences[code] = element->GetString();
      code = (code + 1) & 0xFF;
    } else {
      // Any integer, negative ones too, lands inside the table.
      code = static_cast<uint32_t>(element->IsNumber() ? element->GetInteger() : 0) & 0xFF;
    }
  }
}

// An unknown or missing name leaves baseEncoding untouched, so callers keep the value they had as
// the default.
bool GetPredefinedEncoding(FontEncodingId& baseEncoding, const ByteString& name) {
  if (name == "WinAnsiEncoding")
    baseEncoding = kEncodingWinAnsi;
  else if (name == "MacRomanEncoding")
    baseEncoding = kEncodingMacRoman;
  else if (name == "MacExpertEncoding")
    baseEncoding = kEncodingMacExpert;
  else
    return false;
  return true;
}

const char* GetCharName(FontEncodingId baseEncoding, const ByteString* differences,
                        uint32_t code) {
  code &= 0xFF;
  // The pointer leads into the table's own string, so it must not be used after the Differences
  // are freed.
  if (differences && !differences[code].IsEmpty()) return differences[code].c_str();
  if (baseEncoding == kEncodingBuiltin) return nullptr;
  const char* name = GetStandardGlyphName(baseEncoding, code);
  return name && *name ? name : nullptr;
}

// The first charmap with both ids decides: if FreeType refuses to select it, the answer is false
// and no later one is tried.
bool SelectCharmap(FT_Face face, int platformId, int encodingId) {
  if (!face) return false;
  for (FT_Int i = 0; i < face->num_charmaps; ++i) {
    FT_CharMap charmap = face->charmaps[i];
    if (charmap->platform_id == platformId && charmap->encoding_id == encodingId)
      return FT_Set_Charmap(face, charmap) == 0;
  }
  return false;
}

bool SelectNonUnicodeCharmap(FT_Face face) {
  if (!face || face->num_charmaps == 0) return false;
  if (face->num_charmaps == 1 && face->charmaps[0]->encoding == FT_ENCODING_UNICODE)
    return false;
  // The test above has ruled out a lone Unicode charmap, so when the first one is Unicode a second
  // exists at index 1.
  const FT_Int index = face->charmaps[0]->encoding == FT_ENCODING_UNICODE ? 1 : 0;
  FT_Set_Charmap(face, face->charmaps[index]);
  return true;
}

}  // namespace vz
