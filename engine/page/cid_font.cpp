/*
 * Loads a composite font from its dictionary and finds the CID, glyph, width, box and Unicode
 * value of a char code. OnLoad gathers the descriptor, CMap, collection, glyph mapping and widths,
 * then looks for a substitute if there is no face; later steps read what earlier ones set.
 * Afterwards the CMap splits strings into codes and maps a code to the CID that selects its width.
 * Glyphs are found by CID or by way of Unicode, depending on whether the font brings its own
 * program or glyph map.
 */
#include "engine/page/cid_font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/data/japan1_vertical.h"
#include "engine/page/cid_to_unicode_map.h"
#include "engine/page/cmap_cache.h"
#include "engine/page/code_page.h"
#include "engine/page/font_encoding.h"
#include "engine/page/font_globals.h"

#include FT_TRUETYPE_TABLES_H

namespace vz {

namespace {

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

// W arrays beyond this many ranges are cut: no collection has more CIDs.
constexpr int32_t kMaxWidthRanges = 65536;

FT_Encoding CharmapOfCoding(CMapCoding coding) {
  switch (coding) {
    case CMapCoding::GB: return FT_ENCODING_PRC;
    case CMapCoding::CNS: return FT_ENCODING_BIG5;
    case CMapCoding::Japan: return FT_ENCODING_SJIS;
    case CMapCoding::Korea: return FT_ENCODING_JOHAB;
    default: return FT_ENCODING_UNICODE;
  }
}

// The smallest integer box holding the box mapped through a vertical transform.
void TransformBox(const int8_t* t, GlyphBox& box) {
  // Corners in 1/127 of the box's units (64-bit: a font's metrics may be
  // anything); the offset is in em/127 = 1000/127 units.
  const int64_t cornerX[4] = {box.left, box.right, box.left, box.right};
  const int64_t cornerY[4] = {box.top, box.top, box.bottom, box.bottom};
  int64_t xs[4];
  int64_t ys[4];
  // In the matrix part 127 stands for 1: a corner x of 500 with t[0] = 127 becomes 63500, and 500
  // again after the division. An offset of 127 adds 127000, which is one em of 1000 units.
  for (int i = 0; i < 4; ++i) {
    xs[i] = t[0] * cornerX[i] + t[2] * cornerY[i] + t[4] * 1000;
    ys[i] = t[1] * cornerX[i] + t[3] * cornerY[i] + t[5] * 1000;
  }
  // Integer division truncates toward zero, so each sign is handled apart to round outward: -1
  // gives floor -1 and ceiling 0, while 1 gives 0 and 1.
  auto floorDiv = [](int64_t v) { return ClampToInt32(v >= 0 ? v / 127 : -((-v + 126) / 127)); };
  auto ceilDiv = [](int64_t v) { return ClampToInt32(v >= 0 ? (v + 126) / 127 : -(-v / 127)); };
  // The transform may turn or mirror the box, so the new edges are the extremes of the four mapped
  // corners.
  box.left = floorDiv(*std::min_element(xs, xs + 4));
  box.right = ceilDiv(*std::max_element(xs, xs + 4));
  box.bottom = floorDiv(*std::min_element(ys, ys + 4));
  box.top = ceilDiv(*std::max_element(ys, ys + 4));
}

}  // namespace

CIDFont::CIDFont(Document* document, PdfDictionary* fontDict)
    : Font(document, fontDict, FontType::CIDFont) {
  for (GlyphBox& box : boxCache_) box = GlyphBox();
}

CIDFont::~CIDFont() {
  MemFree(narrowWidths_);
  // A predefined CMap is borrowed from the cache, as unicodeMap_ is, and must not be freed here;
  // one built from an embedded stream belongs to the font.
  if (ownsCMap_) Delete(cmap_);
  Delete(cidToGid_);
  MemFree(widths_);
}

bool CIDFont::IsUnicodeCompatible() const {
  if (cmap_ && cmap_->IsLoaded() && unicodeMap_ && unicodeMap_->HasTable()) return true;
  return cmap_ && cmap_->GetCoding() != CMapCoding::None;
}

uint32_t CIDFont::GetNextChar(ByteStringView string, int32_t& offset) const {
  if (!cmap_) return Font::GetNextChar(string, offset);
  return cmap_->GetNextChar(string.raw(), string.GetLength(), offset);
}

int32_t CIDFont::CountChar(ByteStringView string) const {
  return cmap_ ? cmap_->CountChar(string.raw(), string.GetLength()) : string.GetLength();
}

int32_t CIDFont::AppendChar(ByteString& out, uint32_t code) const {
  if (!cmap_) return Font::AppendChar(out, code);
  uint8_t bytes[4];
  const int32_t size = cmap_->AppendChar(bytes, code);
  out += ByteStringView(bytes, size);
  return size;
}

int32_t CIDFont::GetCharSize(uint32_t code) const { return cmap_ ? cmap_->GetCharSize(code) : 1; }

uint16_t CIDFont::CIDFromCharCode(uint32_t code) const {
  return cmap_ ? cmap_->CIDFromCharCode(code) : static_cast<uint16_t>(code);
}

void CIDFont::GetVertOrigin(uint16_t, int16_t& x, int16_t& y) const {
  x = static_cast<int16_t>(defaultWidth_ >> 1);
  y = vertOriginY_;
}

const int8_t* CIDFont::GetJapan1VerticalTransform(uint16_t cid) const {
  if (charset_ != CIDCharset::Japan1 || fontFile_) return nullptr;
  const Japan1VerticalTransform* end = kJapan1VerticalTransforms + kJapan1VerticalTransformCount;
  // The search relies on the table being sorted by cid. It finds the first entry not below cid, so
  // equality still has to be checked.
  const Japan1VerticalTransform* entry = std::lower_bound(
      kJapan1VerticalTransforms, end, cid,
      [](const Japan1VerticalTransform& e, uint16_t value) { return e.cid < value; });
  return entry != end && entry->cid == cid ? entry->t : nullptr;
}

// out must be null or a block from the Mem functions, as it is freed first. The array [1 [500 600]
// 10 20 700] gives {1, 1, 500}, {2, 2, 600} and {10, 20, 700}.
int32_t CIDFont::LoadMetricsArray(const PdfArray* widths, CidWidthRange*& out) {
  MemFree(out);
  out = nullptr;
  if (!widths) return 0;
  int32_t count = 0;
  int32_t capacity = 0;
  // Returns false at the range limit or when memory runs out. out changes just after a successful
  // reallocation, so the ranges added earlier stay usable.
  auto add = [&](int32_t first, int32_t last, int32_t width) {
    if (count >= kMaxWidthRanges) return false;
    if (count == capacity) {
      const int32_t grown = capacity ? capacity * 2 : 32;
      void* block = MemRealloc(out, sizeof(CidWidthRange) * grown, 0);
      if (!block) return false;
      out = static_cast<CidWidthRange*>(block);
      capacity = grown;
    }
    out[count++] = {first, last, width};
    return true;
  };
  int32_t pending[2] = {0, 0};
  int32_t pendingCount = 0;
  for (int32_t i = 0; i < widths->GetCount(); ++i) {
    const PdfObject* element = widths->GetElementValue(i);
    if (!element) break;
    if (element->IsNumber()) {
      // Up to two numbers are held back, because the first may open either form: an array after
      // one number or a width after two completes the entry.
      if (pendingCount < 2) {
        pending[pendingCount++] = element->GetInteger();
        continue;
      }
      if (!add(pending[0], pending[1], element->GetInteger())) break;
      pendingCount = 0;
    } else if (element->IsArray() && pendingCount == 1) {
      const PdfArray* list = element->AsArray();
      for (int32_t j = 0; j < list->GetCount(); ++j)
        if (!add(pending[0] + j, pending[0] + j, list->GetInteger(j))) break;
      pendingCount = 0;
    } else {
      break;
    }
  }
  return count;
}

bool CIDFont::OnLoad() {
  // This path needs no DescendantFonts and reports success even if no CMap could be had.
  if (fontDict_->GetString("Subtype") == "TrueType") {
    LoadGB2312();
    return true;
  }
  const PdfArray* descendants = fontDict_->GetArray("DescendantFonts");
  if (!descendants || descendants->GetCount() != 1) return false;
  PdfObject* descendantObject = descendants->GetElementValue(0);
  PdfDictionary* descendant = descendantObject ? descendantObject->AsDictionary() : nullptr;
  if (!descendant) return false;
  baseFont_ = descendant->GetString("BaseFont");
  LoadFontDescriptor(descendant->GetDict("FontDescriptor"));

  FontGlobals* globals = GetFontGlobals();
  CMapCache* cache = globals ? globals->GetCMapCache() : nullptr;
  const PdfObject* encoding = fontDict_->GetElementValue("Encoding");
  if (!encoding) return false;
  // A named CMap comes from the cache, so ownsCMap_ stays false; without a cache cmap_ stays null
  // and the load fails below.
  if (encoding->IsName()) {
    if (cache) cmap_ = cache->GetPredefinedCMap(encoding->GetString());
  } else if (encoding->IsStream()) {
    // The holders free both objects on an early return. Release hands the map to cmap_, and
    // ownsCMap_ makes the destructor free it.
    OwnedNew<StreamAccess> access(New<StreamAccess>());
    OwnedNew<CharCodeMap> map(New<CharCodeMap>());
    if (!access || !map || !access->LoadAllData(encoding, false)) return false;
    map->LoadEmbedded(access->GetData(), access->GetSize());
    cmap_ = map.Release();
    ownsCMap_ = true;
  }
  if (!cmap_) return false;

  // The CMap's own collection comes first. Identity-H and Identity-V have none, so there the
  // descendant's Ordering decides, and with it which Unicode table is fetched.
  charset_ = cmap_->GetCharset();
  if (charset_ == CIDCharset::None) {
    if (const PdfDictionary* info = descendant->GetDict("CIDSystemInfo"))
      charset_ = CharsetFromOrdering(info->GetString("Ordering"));
  }
  if (charset_ != CIDCharset::None && cache)
    unicodeMap_ = cache->GetCIDToUnicodeMap(static_cast<int32_t>(charset_));

  // type0_ must be set before LoadSubstFont, which passes it to the font search. It also makes
  // GlyphFromCharCode return the CID of an embedded font as the glyph index.
  if (descendant->GetString("Subtype") == "CIDFontType0") {
    type0_ = true;
    if (face_) FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
  } else {
    const PdfObject* map = descendant->GetElementValue("CIDToGIDMap");
    if (map && map->IsStream()) {
      OwnedNew<StreamAccess> access(New<StreamAccess>());
      if (access && access->LoadAllData(map, false)) cidToGid_ = access.Release();
    }
    if (face_) SelectCharmap(cmap_->GetCoding());
  }
  defaultWidth_ = descendant->GetInteger("DW", 1000);
  widthCount_ = LoadMetricsArray(descendant->GetArray("W"), widths_);
  // baseFont_, type0_ and charset_ must be settled by now, since the search for a substitute takes
  // them as input.
  if (!face_) LoadSubstFont();
  CheckFontMetrics();
  // A missing or short DW2 keeps the defaults, origin 880 and advance -1000.
  if (IsVertWriting()) {
    if (const PdfArray* dw2 = descendant->GetArray("DW2")) {
      if (dw2->GetCount() >= 2) {
        vertOriginY_ = static_cast<int16_t>(dw2->GetInteger(0));
        vertAdvance_ = static_cast<int16_t>(dw2->GetInteger(1));
      }
    }
  }
  return true;
}

// Sets up a plain TrueType font as a GB1 font with GBK codes. No W array is read: codes 32 to 126
// get width 500, the other codes below 128 get 0, and the rest use the default of 1000.
void CIDFont::LoadGB2312() {
  LoadFontDescriptor(fontDict_->GetDict("FontDescriptor"));
  charset_ = CIDCharset::GB1;
  FontGlobals* globals = GetFontGlobals();
  CMapCache* cache = globals ? globals->GetCMapCache() : nullptr;
  if (cache) {
    cmap_ = cache->GetPredefinedCMap("GBK-EUC-H");
    unicodeMap_ = cache->GetCIDToUnicodeMap(static_cast<int32_t>(CIDCharset::GB1));
  }
  if (!face_) LoadSubstFont();
  CheckFontMetrics();
  defaultWidth_ = 1000;
  narrowWidths_ = static_cast<int16_t*>(MemAllocArray(128, sizeof(int16_t)));
  if (narrowWidths_)
    for (int32_t code = 0; code < 128; ++code) narrowWidths_[code] = code >= 32 && code <= 126 ? 500 : 0;
}

void CIDFont::LoadSubstFont() {
  Delete(substInfo_);
  substInfo_ = New<SubstFontInfo>();
  FontGlobals* globals = GetFontGlobals();
  if (!substInfo_ || !globals) return;
  face_ = globals->GetFontManager()->FindSubstFont(document_, &baseFont_, !type0_, flags_, fontWeight_,
                                                   CodePageOfCharset(charset_), substInfo_);
}

// face_ must not be null. FreeType returns 0 on success, so each step is a fallback for the one
// before: the coding's charmap, then Unicode, then the first one present.
void CIDFont::SelectCharmap(CMapCoding coding) const {
  if (FT_Select_Charmap(face_, CharmapOfCoding(coding)) == 0) return;
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) == 0) return;
  if (face_->num_charmaps > 0) FT_Set_Charmap(face_, face_->charmaps[0]);
}

// Returns -1 when no glyph is found. A font with its own program or a CIDToGIDMap stream goes by
// CID; others go by Unicode, because a substitute face does not order its glyphs by CID.
int32_t CIDFont::GlyphFromCharCode(uint32_t code) const {
  if (fontFile_ || cidToGid_) {
    if (!face_) return -1;
    const uint16_t cid = CIDFromCharCode(code);
    if (type0_) return cid;
    if (cidToGid_) {
      // Entries are two bytes, high byte first: CID 5 sits at bytes 10 and 11. The size is
      // compared with 2 first so that the subtraction cannot go below zero.
      const uint32_t at = 2u * cid;
      if (cidToGid_->GetSize() < 2 || at > cidToGid_->GetSize() - 2) return -1;
      const uint8_t* data = cidToGid_->GetData();
      return data[at] << 8 | data[at + 1];
    }
    // A predefined CMap, or an embedded one (which has no coding), selects
    // glyphs by CID: the identity CIDToGIDMap of the format.
    if (!ownsCMap_ || cmap_->GetCoding() == CMapCoding::None || !face_->charmap) return cid;
    const uint32_t value = face_->charmap->encoding == FT_ENCODING_UNICODE ? UnicodeFromCharCode(code) : code;
    return static_cast<int32_t>(FT_Get_Char_Index(face_, value));
  }
  uint32_t unicode = UnicodeFromCharCode(code);
  // With no Unicode value known, the code itself is tried as one, except for code 0.
  if (unicode == 0) {
    if (code == 0) return -1;
    unicode = code;
  }
  if (charset_ == CIDCharset::Japan1 && unicode == 0x5C) unicode = 0x2F;
  // Without a face the Unicode value is returned in place of a glyph index, and GetCharBBox passes
  // it to the external font provider.
  if (!face_) return static_cast<int32_t>(unicode);
  uint32_t value = unicode;
  // If the face has no Unicode charmap, the first charmap whose encoding can express the character
  // is selected, and value becomes the code in that encoding. The selection stays in the face
  // after the call.
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
    bool found = false;
    for (int32_t i = 0; i < face_->num_charmaps && !found; ++i) {
      const uint32_t mapped = UnicodeToCharCode(face_->charmaps[i]->encoding, unicode);
      if (mapped) {
        value = mapped;
        FT_Set_Charmap(face_, face_->charmaps[i]);
        found = true;
      }
    }
    if (!found && face_->num_charmaps > 0) FT_Set_Charmap(face_, face_->charmaps[0]);
  }
  if (!face_->charmap) return static_cast<int32_t>(value);
  const FT_UInt glyph = FT_Get_Char_Index(face_, value);
  // FreeType returns index 0 for a character that the charmap lacks.
  return glyph ? static_cast<int32_t>(glyph) : -1;
}

int32_t CIDFont::GetCharWidth(uint32_t code) const {
  // Indexed by code, not by CID, so it is checked before the mapping.
  if (narrowWidths_ && code < 128) return narrowWidths_[code];
  const uint16_t cid = CIDFromCharCode(code);
  // The first range that holds the CID wins, so the order of the W entries matters where they
  // overlap.
  for (int32_t i = 0; i < widthCount_; ++i)
    if (widths_[i].first <= cid && cid <= widths_[i].last) return widths_[i].width;
  return defaultWidth_;
}

void CIDFont::GetCharBBox(uint32_t code, GlyphBox& box) const {
  if (code < 256 && boxCached_[code]) {
    box = boxCache_[code];
    return;
  }
  // The box keeps this default if the glyph is missing or fails to load, and that result is cached
  // too.
  box = GlyphBox();
  const int32_t glyph = GlyphFromCharCode(code);
  if (!face_) {
    FontGlobals* globals = GetFontGlobals();
    ExternalFontProvider* provider = globals ? globals->GetExternalFontProvider() : nullptr;
    if (provider)
      box = provider->GetGlyphBBox(substInfo_ ? substInfo_->charset : 0, static_cast<uint16_t>(glyph),
                                   const_cast<CIDFont*>(this), code);
  } else if (glyph >= 0 && FT_Load_Glyph(face_, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE) == 0) {
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    box.left = FontUnitsTo1000(m.horiBearingX, face_);
    box.right = FontUnitsTo1000(m.horiBearingX + m.width, face_);
    const int32_t top = FontUnitsTo1000(m.horiBearingY, face_);
    // Raises the top by 1/64, so 880 becomes 893.
    box.top = top + top / 64;
    box.bottom = FontUnitsTo1000(m.horiBearingY - m.height, face_);
  }
  // Applied before caching, so a cached box is already transformed.
  if (const int8_t* transform = GetJapan1VerticalTransform(CIDFromCharCode(code))) TransformBox(transform, box);
  if (code < 256) {
    boxCache_[code] = box;
    boxCached_[code] = true;
  }
}

uint16_t CIDFont::UnicodeFromCharCode(uint32_t code) const {
  const CMapCoding coding = cmap_ ? cmap_->GetCoding() : CMapCoding::None;
  switch (coding) {
    case CMapCoding::UCS2:
    case CMapCoding::UTF16:
      return static_cast<uint16_t>(code);
    case CMapCoding::Identity:
      return unicodeMap_ && unicodeMap_->HasTable() ? unicodeMap_->Lookup(static_cast<uint16_t>(code)) : 0;
    case CMapCoding::None:
      return 0;
    default:
      break;
  }
  // cmap_ cannot be null here, since a missing CMap counts as coding None and has returned above.
  // The CID route is preferred; the code page serves when there is no table.
  if (cmap_->IsLoaded() && unicodeMap_ && unicodeMap_->HasTable())
    return unicodeMap_->Lookup(CIDFromCharCode(code));
  uint8_t bytes[2];
  int32_t length = 0;
  if (code >= 0x100) bytes[length++] = static_cast<uint8_t>(code >> 8);
  bytes[length++] = static_cast<uint8_t>(code);
  // The cast holds because the codings that get here, GB to Korea, share the values 1 to 4 with
  // their collections: GB gives code page 936.
  return CodePageToUnicode(CodePageOfCharset(static_cast<CIDCharset>(coding)), bytes, length);
}

int32_t CIDFont::CharCodeFromUnicode(uint32_t unicode) const {
  const CMapCoding coding = cmap_ ? cmap_->GetCoding() : CMapCoding::None;
  switch (coding) {
    case CMapCoding::UCS2:
    case CMapCoding::UTF16:
      return static_cast<int32_t>(unicode & 0xFFFF);
    case CMapCoding::Identity:
      // Lookup goes from CID to Unicode, so the reverse tries up to 65536 CIDs in turn; the lowest
      // match wins and a miss gives 0.
      if (unicodeMap_ && unicodeMap_->HasTable())
        for (uint32_t cid = 0; cid <= 0xFFFF; ++cid)
          if (unicodeMap_->Lookup(static_cast<uint16_t>(cid)) == unicode) return static_cast<int32_t>(cid);
      return 0;
    case CMapCoding::None:
      return 0;
    default:
      break;
  }
  uint8_t bytes[4];
  // Goes through the code page even when a Unicode table exists, and uses the low 16 bits of the
  // character.
  const int32_t size = UnicodeToCodePage(CodePageOfCharset(static_cast<CIDCharset>(coding)),
                                         static_cast<uint16_t>(unicode), bytes);
  // The bytes are joined high byte first, as GetNextChar reads them: D6 D0 becomes 0xD6D0.
  if (size == 1) return bytes[0];
  if (size == 2) return bytes[0] << 8 | bytes[1];
  return 0;
}

}  // namespace vz
