#ifndef VZ_ENGINE_PAGE_SIMPLE_FONT_H
#define VZ_ENGINE_PAGE_SIMPLE_FONT_H

// The 8-bit fonts: one byte per code and four 256-entry tables (Unicode, glyph,
// width, box) filled once at load time from the dictionary, the encoding and
// the face.

#include <cstdint>

#include "engine/page/font.h"
#include "engine/page/font_encoding.h"

namespace vz {

class BuiltinFontMapper;
class PdfObject;

constexpr uint16_t kNoGlyph = 0xFFFF;

// A glyph box of the tables, {left, top, right, bottom}, y up.
struct ShortGlyphBox {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

class SimpleFont : public Font {
 public:
  ~SimpleFont() override;

  bool IsUnicodeCompatible() const override;
  int32_t GlyphFromCharCode(uint32_t code) const override;
  int32_t GetCharWidth(uint32_t code) const override { return widths_[code & 0xFF]; }
  void GetCharBBox(uint32_t code, GlyphBox& box) const override;
  uint16_t UnicodeFromCharCode(uint32_t code) const override { return unicodes_[code & 0xFF]; }
  int32_t CharCodeFromUnicode(uint32_t unicode) const override;

  FontEncodingId GetBaseEncoding() const { return baseEncoding_; }

 protected:
  SimpleFont(Document* document, PdfDictionary* fontDict, FontType type);

  // Fills the tables; never fails.
  bool LoadCommon();
  virtual void LoadGlyphMap() = 0;
  // The standard index for standard widths, -1 for none.
  virtual int32_t StandardWidthIndex() const { return -1; }
  void LoadSubstFont();
  void LoadCharMetrics();
  // The glyph name of code by the encoding and the Differences, or null.
  const char* CharName(uint32_t code) const;
  // The face's glyph of a name (0 when none): a shared substitute face looks
  // it up in its mapper's index.
  FT_UInt GlyphIndexOfName(const char* name) const;

  uint16_t unicodes_[256];
  uint16_t glyphs_[256];
  ByteString* differences_ = nullptr;  // 256 names while loading, else null
  FontEncodingId baseEncoding_ = kEncodingBuiltin;
  uint16_t widths_[256];
  ShortGlyphBox boxes_[256];

 private:
  // The built-in mapper when the face is its substitute, else null.
  BuiltinFontMapper* SubstituteMapper() const;
  void LoadWidths(PdfDictionary* descriptor);
  void FillStandardWidths();
  void DeleteDifferences();
};

// Reads an Encoding entry into the base encoding and the Differences (an array
// of 256 names created when the dictionary has Differences).
void LoadPdfEncoding(const Font& font, const PdfObject* encoding, FontEncodingId& baseEncoding,
                     ByteString*& differences, bool hasFontFile, bool isTrueType);

// Frees the 256 names made by LoadPdfEncoding (null afterwards).
void FreeDifferences(ByteString*& differences);

// WinAnsiEncoding 1, MacRomanEncoding 2, MacExpertEncoding 3; other names
// return false and leave the value.
bool GetPredefinedEncoding(FontEncodingId& baseEncoding, const ByteString& name);

// The Differences entry when set, else the base encoding's name; null for none.
const char* GetCharName(FontEncodingId baseEncoding, const ByteString* differences,
                        uint32_t code);

// Makes the face's first charmap of that platform and encoding current.
bool SelectCharmap(FT_Face face, int platformId, int encodingId);
// Makes a charmap that is not the synthesised Unicode one current.
bool SelectNonUnicodeCharmap(FT_Face face);

}  // namespace vz

#endif
