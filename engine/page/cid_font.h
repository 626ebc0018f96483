#ifndef VZ_ENGINE_PAGE_CID_FONT_H
#define VZ_ENGINE_PAGE_CID_FONT_H

// A composite font: a Type 0 font whose strings a CMap splits into codes that
// select CIDs. Also the Chinese-named TrueType fonts without a program, read
// as GBK.

#include <cstdint>

#include "engine/page/char_code_map.h"
#include "engine/page/font.h"

namespace vz {

class CidToUnicodeMap;
class PdfArray;

// One W entry: CIDs first to last have width.
struct CidWidthRange {
  int32_t first;
  int32_t last;
  int32_t width;
};

class CIDFont : public Font {
 public:
  CIDFont(Document* document, PdfDictionary* fontDict);
  ~CIDFont() override;

  bool IsUnicodeCompatible() const override;
  uint32_t GetNextChar(ByteStringView string, int32_t& offset) const override;
  int32_t CountChar(ByteStringView string) const override;
  int32_t AppendChar(ByteString& out, uint32_t code) const override;
  int32_t GetCharSize(uint32_t code) const override;
  int32_t GlyphFromCharCode(uint32_t code) const override;
  int32_t GetCharWidth(uint32_t code) const override;
  void GetCharBBox(uint32_t code, GlyphBox& box) const override;
  uint16_t UnicodeFromCharCode(uint32_t code) const override;
  int32_t CharCodeFromUnicode(uint32_t unicode) const override;

  uint16_t CIDFromCharCode(uint32_t code) const;
  bool IsVertWriting() const { return cmap_ && cmap_->IsVertical(); }
  // (DW / 2, DW2 origin y), the same for every CID.
  void GetVertOrigin(uint16_t cid, int16_t& x, int16_t& y) const;
  int16_t GetVertAdvance() const { return vertAdvance_; }
  // The vertical-writing transform of the CID, six bytes in 1/127 (the 2 x 2
  // part, then the offset in em/127); null unless the font is a Japan1 font
  // without an embedded program and the CID has one.
  const int8_t* GetJapan1VerticalTransform(uint16_t cid) const;
  CIDCharset GetCharset() const { return charset_; }
  bool IsCIDFontType0() const { return type0_; }
  const CharCodeMap* GetCMap() const { return cmap_; }
  int32_t GetDefaultWidth() const { return defaultWidth_; }

  // W array: "first [w ...]" and "first last w" entries; the walk ends at
  // anything else. Ranges go to out (reallocated); returns their count.
  static int32_t LoadMetricsArray(const PdfArray* widths, CidWidthRange*& out);

 protected:
  bool OnLoad() override;

 private:
  void LoadGB2312();
  void LoadSubstFont();
  void SelectCharmap(CMapCoding coding) const;

  CharCodeMap* cmap_ = nullptr;
  bool ownsCMap_ = false;
  const CidToUnicodeMap* unicodeMap_ = nullptr;
  CIDCharset charset_ = CIDCharset::None;
  bool type0_ = false;
  StreamAccess* cidToGid_ = nullptr;
  int32_t defaultWidth_ = 1000;
  int16_t* narrowWidths_ = nullptr;
  mutable GlyphBox boxCache_[256];
  mutable bool boxCached_[256] = {};
  CidWidthRange* widths_ = nullptr;
  int32_t widthCount_ = 0;
  int16_t vertOriginY_ = 880;
  int16_t vertAdvance_ = -1000;
};

}  // namespace vz

#endif
