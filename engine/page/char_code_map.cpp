/*
 * Splits a string's bytes into char codes and turns each code into a CID. LoadPredefined resolves
 * a CMap name through the coding table and sets the splitting scheme, coding, collection and
 * writing direction. GetNextChar, CountChar, GetCharSize and AppendChar then work from the scheme,
 * while CIDFromCharCode picks among the identity, the predefined record and the embedded tables.
 * Loading has to come first: a reset map reads two-byte codes and returns the low 16 bits of a
 * code as its CID.
 */
#include "engine/page/char_code_map.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/page/predefined_cmap.h"

namespace vz {

namespace {

struct LeadByteRange {
  uint8_t first;
  uint8_t last;
};

// name carries no -H or -V suffix, because LoadPredefined strips it before the search; the
// Japanese maps called just H and V are the exceptions.
struct CMapCodingInfo {
  const char* name;
  CIDCharset charset;
  CMapCoding coding;
  CodingScheme scheme;
  LeadByteRange leadBytes[2];
};

constexpr CIDCharset kGB = CIDCharset::GB1;
constexpr CIDCharset kCNS = CIDCharset::CNS1;
constexpr CIDCharset kJapan = CIDCharset::Japan1;
constexpr CIDCharset kKorea = CIDCharset::Korea1;
constexpr CodingScheme kTwo = CodingScheme::TwoBytes;
constexpr CodingScheme kMixed = CodingScheme::MixedBytes;

const CMapCodingInfo kCodingInfo[] = {
    {"GB-EUC", kGB, CMapCoding::GB, kMixed, {{0xA1, 0xFE}}},
    {"GBpc-EUC", kGB, CMapCoding::GB, kMixed, {{0xA1, 0xFC}}},
    {"GBK-EUC", kGB, CMapCoding::GB, kMixed, {{0x81, 0xFE}}},
    {"GBKp-EUC", kGB, CMapCoding::GB, kMixed, {{0x81, 0xFE}}},
    {"GBK2K", kGB, CMapCoding::GB, kMixed, {{0x81, 0xFE}}},
    {"UniGB-UCS2", kGB, CMapCoding::UCS2, kTwo, {}},
    {"UniGB-UTF16", kGB, CMapCoding::UTF16, kTwo, {}},
    {"B5pc", kCNS, CMapCoding::CNS, kMixed, {{0xA1, 0xFC}}},
    {"HKscs-B5", kCNS, CMapCoding::CNS, kMixed, {{0x88, 0xFE}}},
    {"ETen-B5", kCNS, CMapCoding::CNS, kMixed, {{0xA1, 0xFE}}},
    {"ETenms-B5", kCNS, CMapCoding::CNS, kMixed, {{0xA1, 0xFE}}},
    {"UniCNS-UCS2", kCNS, CMapCoding::UCS2, kTwo, {}},
    {"UniCNS-UTF16", kCNS, CMapCoding::UTF16, kTwo, {}},
    {"83pv-RKSJ", kJapan, CMapCoding::Japan, kMixed, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"90ms-RKSJ", kJapan, CMapCoding::Japan, kMixed, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"90msp-RKSJ", kJapan, CMapCoding::Japan, kMixed, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"90pv-RKSJ", kJapan, CMapCoding::Japan, kMixed, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"Add-RKSJ", kJapan, CMapCoding::Japan, kMixed, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"EUC", kJapan, CMapCoding::Japan, kMixed, {{0x8E, 0x8E}, {0xA1, 0xFE}}},
    {"H", kJapan, CMapCoding::Japan, kTwo, {}},
    {"V", kJapan, CMapCoding::Japan, kTwo, {}},
    {"Ext-RKSJ", kJapan, CMapCoding::Japan, kMixed, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {"UniJIS-UCS2", kJapan, CMapCoding::UCS2, kTwo, {}},
    {"UniJIS-UCS2-HW", kJapan, CMapCoding::UCS2, kTwo, {}},
    {"UniJIS-UTF16", kJapan, CMapCoding::UTF16, kTwo, {}},
    {"KSC-EUC", kKorea, CMapCoding::Korea, kMixed, {{0xA1, 0xFE}}},
    {"KSCms-UHC", kKorea, CMapCoding::Korea, kMixed, {{0x81, 0xFE}}},
    {"KSCms-UHC-HW", kKorea, CMapCoding::Korea, kMixed, {{0x81, 0xFE}}},
    {"KSCpc-EUC", kKorea, CMapCoding::Korea, kMixed, {{0xA1, 0xFD}}},
    {"UniKS-UCS2", kKorea, CMapCoding::UCS2, kTwo, {}},
    {"UniKS-UTF16", kKorea, CMapCoding::UTF16, kTwo, {}},
};

const CMapCodingInfo* FindCodingInfo(ByteStringView name) {
  for (const CMapCodingInfo& info : kCodingInfo)
    if (name == ByteStringView(info.name)) return &info;
  return nullptr;
}

// Does the range record's byte at position index admit byte?
bool RangeAdmits(const uint8_t* record, int32_t index, uint8_t byte) {
  return byte >= record[index] && byte <= record[4 + index];
}

// The byte length of a range record: its lower bytes stop where a lower
// byte exceeds its upper byte (the filler 1/0 pair), at most 4.
int32_t RangeLength(const uint8_t* record) {
  // For example {0x81, 0x40, 1, 1, 0xFE, 0xFE, 0, 0} gives 2: positions 0 and 1 hold, and 1 > 0
  // stops at position 2.
  int32_t length = 0;
  while (length < 4 && record[length] <= record[4 + length]) ++length;
  return length;
}

}  // namespace

int32_t CodePageOfCharset(CIDCharset charset) {
  // Indexed by the enum value, so the order must follow CIDCharset. CIDFont also passes CMapCoding
  // values cast to this type, which works because GB, CNS, Japan and Korea have the numbers 1 to 4
  // in both enums.
  static const int32_t kCodePages[] = {0, 936, 950, 932, 949, 1200};
  const int32_t index = static_cast<int32_t>(charset);
  return index >= 0 && index <= 5 ? kCodePages[index] : 0;
}

CIDCharset CharsetFromOrdering(ByteStringView ordering) {
  if (ordering == ByteStringView("GB1")) return CIDCharset::GB1;
  if (ordering == ByteStringView("CNS1")) return CIDCharset::CNS1;
  if (ordering == ByteStringView("Japan1")) return CIDCharset::Japan1;
  if (ordering == ByteStringView("Korea1")) return CIDCharset::Korea1;
  if (ordering == ByteStringView("UCS")) return CIDCharset::UCS;
  return CIDCharset::None;
}

void CharCodeMap::Reset() {
  name_.Empty();
  vertical_ = false;
  charset_ = CIDCharset::None;
  coding_ = CMapCoding::None;
  scheme_ = CodingScheme::TwoBytes;
  leadBytes_.Reset();
  ranges_.Reset();
  codeToCid_.Reset();
  longCodes_.Reset();
  longCodeCount_ = 0;
  loaded_ = false;
  predefined_ = nullptr;
}

bool CharCodeMap::LoadPredefined(ByteStringView name) {
  // Resetting before the lookup is what leaves a failed load with the two-byte defaults.
  Reset();
  name_ = name;
  if (name == ByteStringView("Identity-H") || name == ByteStringView("Identity-V")) {
    coding_ = CMapCoding::Identity;
    vertical_ = name[9] == 'V';
    loaded_ = true;
    return true;
  }
  const int32_t length = name.GetLength();
  vertical_ = length > 0 && name[length - 1] == 'V';
  // GBK-EUC-V becomes GBK-EUC. Names of one or two characters stay whole, which is how H and V
  // find their own entries.
  const ByteStringView base = length > 2 ? ByteStringView(name.data(), length - 2) : name;
  const CMapCodingInfo* info = FindCodingInfo(base);
  if (!info) return false;
  charset_ = info->charset;
  coding_ = info->coding;
  scheme_ = info->scheme;
  if (scheme_ == CodingScheme::MixedBytes) {
    leadBytes_.Reset(static_cast<uint8_t*>(MemAlloc(256)));
    // Without the flag table lead bytes cannot be recognized, so the map falls back to two-byte
    // codes.
    if (!leadBytes_) {
      scheme_ = CodingScheme::TwoBytes;
    } else {
      memset(leadBytes_.Get(), 0, 256);
      // Unused slots are zero-filled; without the test of range.last, {0, 0} would flag byte 0 as
      // a lead byte. GBK-EUC gets the flags 0x81 to 0xFE.
      for (const LeadByteRange& range : info->leadBytes)
        for (int32_t b = range.first; range.last && b <= range.last; ++b) leadBytes_.Get()[b] = 1;
    }
  }
  // A UTF-16 map is treated as UCS2 from here on: UniGB-UTF16-H is renamed UniGB-UCS2-H, with at =
  // 6 and the tail taken from index 11.
  if (coding_ == CMapCoding::UTF16) {
    coding_ = CMapCoding::UCS2;
    const int32_t at = name_.Find(ByteStringView("UTF16"));
    if (at >= 0) {
      ByteString renamed = name_.Left(at);
      renamed += "UCS2";
      renamed += name_.Mid(at + 5);
      name_ = renamed;
    }
  }
  // Searched by the name as given, not by the renamed name_. With a null record the map still
  // counts as loaded, and CIDFromCharCode returns the code itself.
  predefined_ = FindPredefinedCMap(name, charset_);
  loaded_ = true;
  return true;
}

uint32_t CharCodeMap::GetNextChar(const uint8_t* bytes, int32_t length, int32_t& offset) const {
  if (!bytes || offset < 0 || offset >= length) {
    // Null bytes or a negative offset also move offset to the end, so a caller looping while
    // offset < length stops.
    if (offset < length) offset = length;
    return 0;
  }
  switch (scheme_) {
    case CodingScheme::OneByte:
      return bytes[offset++];
    case CodingScheme::TwoBytes: {
      uint32_t code = bytes[offset++];
      // Bytes 12 34 56 give 0x1234, then 0x56 alone, because the last code has no second byte.
      if (offset < length) return code << 8 | bytes[offset++];
      return code;
    }
    case CodingScheme::MixedBytes: {
      const uint8_t lead = bytes[offset++];
      if (leadBytes_ && leadBytes_.Get()[lead] && offset < length)
        return static_cast<uint32_t>(lead) << 8 | bytes[offset++];
      return lead;
    }
    // Reads byte by byte until the bytes fill a range. With the ranges 00-80 and 8140-FEFE, byte
    // 81 fits just the second, which needs two bytes, so 40 is read and 0x8140 returned; 81 20
    // fits neither, so the result is 0 and both bytes are consumed.
    case CodingScheme::MixedRanges: {
      if (!ranges_) return bytes[offset++];
      uint8_t read[4];
      int32_t count = 0;
      read[count++] = bytes[offset++];
      for (;;) {
        const uint8_t* record = ranges_.Get();
        bool matched = false;
        // Stops at the terminator, whose first lower byte exceeds its upper byte. The first record
        // that admits the bytes decides, so order matters where ranges overlap.
        for (; record[0] <= record[4]; record += 8) {
          bool admits = true;
          for (int32_t i = 0; i < count && admits; ++i) admits = RangeAdmits(record, i, read[i]);
          if (!admits || RangeLength(record) < count) continue;
          matched = true;
          if (RangeLength(record) == count || count == 4) {
            uint32_t code = 0;
            for (int32_t i = 0; i < count; ++i) code = code << 8 | read[i];
            return code;
          }
          break;
        }
        if (!matched || offset >= length || count == 4) return 0;
        read[count++] = bytes[offset++];
      }
    }
  }
  return 0;
}

int32_t CharCodeMap::GetCharSize(uint32_t code) const {
  switch (scheme_) {
    case CodingScheme::OneByte:
      return 1;
    case CodingScheme::TwoBytes:
      return 2;
    // The mixed schemes take the size from the code's value: 0x41 needs one byte, 0x8140 two.
    default:
      if (code < 0x100) return 1;
      if (code < 0x10000) return 2;
      if (code < 0x1000000) return 3;
      return 4;
  }
}

int32_t CharCodeMap::CountChar(const uint8_t* bytes, int32_t length) const {
  if (!bytes || length <= 0) return 0;
  switch (scheme_) {
    case CodingScheme::OneByte:
      return length;
    case CodingScheme::TwoBytes:
      // Rounded up because GetNextChar returns an odd last byte as a code: 5 bytes make 3 codes.
      return (length + 1) / 2;
    default: {
      int32_t count = 0;
      int32_t offset = 0;
      while (offset < length) {
        GetNextChar(bytes, length, offset);
        ++count;
      }
      return count;
    }
  }
}

int32_t CharCodeMap::AppendChar(uint8_t* output, uint32_t code) const {
  const int32_t size = scheme_ == CodingScheme::OneByte ? 1 : GetCharSize(code);
  // High byte first, the order GetNextChar reads: in the two-byte scheme 0x41 is written as 00 41.
  for (int32_t i = 0; i < size; ++i) output[i] = static_cast<uint8_t>(code >> (8 * (size - 1 - i)));
  return size;
}

uint16_t CharCodeMap::CIDFromCharCode(uint32_t code) const {
  if (coding_ == CMapCoding::Identity) return static_cast<uint16_t>(code);
  if (predefined_) return LookupCID(predefined_, code);
  // No table at all means that codes map to themselves, while a code missing from an existing
  // table gives CID 0.
  if (!codeToCid_) return static_cast<uint16_t>(code);
  if (code < 0x10000) return codeToCid_.Get()[code];
  int32_t low = 0;
  int32_t high = longCodeCount_ - 1;
  const uint32_t* records = longCodes_.Get();
  // The binary search needs records that are sorted and do not overlap. The record {0x20000,
  // 0x00FF0064} covers 0x20000 to 0x200FF starting at CID 100, so code 0x20005 gives CID 105.
  while (records && low <= high) {
    const int32_t mid = low + (high - low) / 2;
    const uint32_t first = records[2 * mid];
    const uint32_t last = first + (records[2 * mid + 1] >> 16);
    if (code < first) {
      high = mid - 1;
    } else if (code > last) {
      low = mid + 1;
    } else {
      return static_cast<uint16_t>((records[2 * mid + 1] & 0xFFFF) + code - first);
    }
  }
  return 0;
}

}  // namespace vz
