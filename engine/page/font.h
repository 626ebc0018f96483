#ifndef VZ_ENGINE_PAGE_FONT_H
#define VZ_ENGINE_PAGE_FONT_H

// The base of every PDF font object. Text code uses fonts only through the
// virtual operations: char codes of a string, glyph index, width and box (in
// 1/1000 of the text size) and Unicode of a code.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/base/byte_string.h"
#include "engine/page/external_font_provider.h"
#include "engine/page/font_mapper.h"

namespace vz {

class Document;
class PdfDictionary;
class StreamAccess;

enum class FontType : int32_t { Type1 = 1, TrueType = 2, Type3 = 3, CIDFont = 4 };

// Descriptor Flags bits.
constexpr uint32_t kFontFlagFixedPitch = 0x1;
constexpr uint32_t kFontFlagSerif = 0x2;
constexpr uint32_t kFontFlagSymbolic = 0x4;
constexpr uint32_t kFontFlagNonsymbolic = 0x20;
constexpr uint32_t kFontFlagItalic = 0x40;
constexpr uint32_t kFontFlagAllCap = 0x10000;
constexpr uint32_t kFontFlagForceBold = 0x40000;

class Font {
 public:
  virtual ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  virtual bool IsUnicodeCompatible() const { return false; }
  // The code at offset (moved past it); one byte per code here.
  virtual uint32_t GetNextChar(ByteStringView string, int32_t& offset) const;
  virtual int32_t CountChar(ByteStringView string) const { return string.GetLength(); }
  // Appends the bytes of code; their number.
  virtual int32_t AppendChar(ByteString& out, uint32_t code) const;
  virtual int32_t GetCharSize(uint32_t) const { return 1; }
  // The glyph index in the face, -1 when none.
  virtual int32_t GlyphFromCharCode(uint32_t code) const = 0;
  virtual int32_t GetCharWidth(uint32_t code) const = 0;
  virtual void GetCharBBox(uint32_t code, GlyphBox& box) const = 0;
  // 0 when none.
  virtual uint16_t UnicodeFromCharCode(uint32_t code) const = 0;
  // -1 when none.
  virtual int32_t CharCodeFromUnicode(uint32_t unicode) const = 0;

  // Reads the dictionary: false when there is none (the font is then deleted).
  bool Load();

  Document* GetDocument() const { return document_; }
  FontType GetFontType() const { return fontType_; }
  const ByteString& GetBaseFont() const { return baseFont_; }
  const SubstFontInfo* GetSubstFontInfo() const { return substInfo_; }
  // True when the font's own program opened as its face.
  bool HasEmbeddedProgram() const { return fontFile_ != nullptr; }
  PdfDictionary* GetFontDict() const { return fontDict_; }
  uint32_t GetFlags() const { return flags_; }
  // The box, ascent and descent of the font, completed from its glyphs where
  // the dictionary leaves them out.
  const GlyphBox& GetFontBBox() const {
    CompleteDeferredMetrics();
    return fontBBox_;
  }
  int32_t GetFontWeight() const { return fontWeight_; }
  int32_t GetAscent() const {
    CompleteDeferredMetrics();
    return ascent_;
  }
  int32_t GetDescent() const {
    CompleteDeferredMetrics();
    return descent_;
  }
  int32_t GetStemV() const { return stemV_; }
  FT_Face GetFace() const { return face_; }

 protected:
  Font(Document* document, PdfDictionary* fontDict, FontType type);

  virtual bool OnLoad() = 0;
  // Flags, metrics and the embedded program of a FontDescriptor.
  void LoadFontDescriptor(PdfDictionary* descriptor);
  // Completes FontBBox, Ascent and Descent that the descriptor did not give.
  void CheckFontMetrics();
  // Leaves CheckFontMetrics to the first ask for the box, ascent or descent:
  // for fonts whose glyphs are costly to build only to measure them.
  void DeferFontMetrics() { metricsDeferred_ = true; }

  Document* document_;
  FontType fontType_;
  ByteString baseFont_;
  SubstFontInfo* substInfo_ = nullptr;
  StreamAccess* fontFile_ = nullptr;
  PdfDictionary* fontDict_;
  uint32_t flags_ = kFontFlagNonsymbolic;
  GlyphBox fontBBox_;
  int32_t fontWeight_ = 0;
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
  int32_t stemV_ = 0;
  FT_Face face_ = nullptr;

 private:
  void CompleteDeferredMetrics() const {
    if (!metricsDeferred_) return;
    metricsDeferred_ = false;
    const_cast<Font*>(this)->CheckFontMetrics();
  }

  mutable bool metricsDeferred_ = false;
};

// A face over an embedded program whose bytes outlive it, through the font
// globals' library; null when there is none or the program is refused.
FT_Face OpenEmbeddedFace(const uint8_t* data, uint32_t size);

// Font units to 1/1000 of the text size, rounded, kept within 16 bits; a face
// without units per em (or none) leaves the value as it is.
int16_t FontUnitsTo1000(int64_t value, FT_Face face);

}  // namespace vz

#endif
