#ifndef VZ_ENGINE_PAGE_CHAR_CODE_MAP_H
#define VZ_ENGINE_PAGE_CHAR_CODE_MAP_H

// A CMap: how a CID font's shown strings split into char codes and which CID
// each code selects. Predefined maps (Identity and the CJK maps whose data the
// registered packs provide) or embedded CMap streams.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/owned.h"

namespace vz {

struct PredefinedCMap;

// Character collections, by CIDSystemInfo Ordering.
enum class CIDCharset : int32_t { None = 0, GB1 = 1, CNS1 = 2, Japan1 = 3, Korea1 = 4, UCS = 5 };

// The Windows code page of a collection (0 for none, 1200 for UCS).
int32_t CodePageOfCharset(CIDCharset charset);
// "GB1", "CNS1", "Japan1", "Korea1", "UCS", else None.
CIDCharset CharsetFromOrdering(ByteStringView ordering);

enum class CMapCoding : int32_t {
  None = 0, GB = 1, CNS = 2, Japan = 3, Korea = 4, UCS2 = 5, Identity = 6, UTF16 = 7
};

// How a string splits into codes.
enum class CodingScheme : int32_t {
  OneByte = 0,     // one byte per code
  TwoBytes = 1,    // two bytes, big-endian
  MixedBytes = 2,  // one or two bytes, by a lead-byte table
  MixedRanges = 3  // code-space ranges of one to four bytes
};

class CharCodeMap {
 public:
  // Ranges kept from an embedded codespace section.
  static constexpr int32_t kMaxCodeSpaceRanges = 8;

  CharCodeMap() = default;
  CharCodeMap(const CharCodeMap&) = delete;
  CharCodeMap& operator=(const CharCodeMap&) = delete;

  // Identity-H/-V or a name of the coding table; false for an unknown name
  // (the map then keeps its two-byte defaults and maps codes to themselves).
  bool LoadPredefined(ByteStringView name);
  // An embedded CMap stream's bytes; malformed entries are skipped.
  bool LoadEmbedded(const uint8_t* bytes, uint32_t size);

  // The code at offset (which advances); only the length bytes of the string
  // are ever read, so a truncated code uses the bytes present.
  uint32_t GetNextChar(const uint8_t* bytes, int32_t length, int32_t& offset) const;
  int32_t GetCharSize(uint32_t code) const;
  int32_t CountChar(const uint8_t* bytes, int32_t length) const;
  // Writes the code's bytes to output (room for 4); returns how many.
  int32_t AppendChar(uint8_t* output, uint32_t code) const;
  uint16_t CIDFromCharCode(uint32_t code) const;

  const ByteString& GetName() const { return name_; }
  bool IsVertical() const { return vertical_; }
  bool IsLoaded() const { return loaded_; }
  CIDCharset GetCharset() const { return charset_; }
  CMapCoding GetCoding() const { return coding_; }
  CodingScheme GetScheme() const { return scheme_; }
  const PredefinedCMap* GetPredefinedRecord() const { return predefined_; }

 private:
  friend class CMapParser;

  void Reset();

  ByteString name_;
  bool vertical_ = false;
  CIDCharset charset_ = CIDCharset::None;
  CMapCoding coding_ = CMapCoding::None;
  CodingScheme scheme_ = CodingScheme::TwoBytes;
  // Scheme 2: 256 lead-byte flags. Scheme 3: 8-byte range records and a
  // terminator record (lower bytes 0-3, upper bytes 4-7).
  OwnedBytes leadBytes_;
  OwnedBytes ranges_;
  // Embedded maps: CIDs of the codes below 0x10000 (0 = unmapped).
  OwnedMemory<uint16_t> codeToCid_;
  // Embedded maps with ranges: {first code, CID | (last - first) << 16}
  // pairs sorted by first code, for cidranges reaching 0x10000 or more.
  OwnedMemory<uint32_t> longCodes_;
  int32_t longCodeCount_ = 0;
  bool loaded_ = false;
  const PredefinedCMap* predefined_ = nullptr;
};

}  // namespace vz

#endif
