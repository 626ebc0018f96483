/*
 * Reads an embedded CMap stream word by word and fills a CharCodeMap. The begin and end words
 * switch state_; codes in between collect in pending_ until HandleCode has a full entry or
 * FinishCodeSpace closes the block. Codes below 0x10000 go straight into the map's table, longer
 * ranges into longCodes_, which FinishLongCodes sorts and hands over after the last word, once the
 * coding scheme is known.
 */
#include "engine/page/cmap_parser.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/char_class.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/syntax_reader.h"
#include "engine/page/char_code_map.h"

namespace vz {

namespace {

// Decimal digits up to the first other byte (wrapping like any 32-bit read).
uint32_t DecimalCode(ByteStringView word) {
  uint32_t value = 0;
  for (int32_t i = 0; i < word.GetLength() && IsDigitChar(word[i]); ++i)
    value = value * 10 + (word[i] - '0');
  return value;
}

// The byte length of a range by its upper bound.
int32_t CodeLength(uint32_t upper) {
  if (upper < 0x100) return 1;
  if (upper < 0x10000) return 2;
  if (upper < 0x1000000) return 3;
  return 4;
}

}  // namespace

bool CharCodeMap::LoadEmbedded(const uint8_t* bytes, uint32_t size) {
  Reset();
  CMapParser parser(this);
  // loaded_ alone carries the outcome; the return value is true even when the table could not be
  // allocated.
  loaded_ = parser.Parse(bytes, size);
  return true;
}

CMapParser::~CMapParser() { MemFree(longCodes_); }

bool CMapParser::ReadCode(SyntaxReader& reader, ByteStringView word, bool isNumber,
                          uint32_t& code) {
  if (word == ByteStringView("<")) {
    // Hex digits as one number, up to the closing '>' (white space allowed).
    code = 0;
    int32_t digits = 0;
    uint8_t c = 0;
    while (reader.ReadChar(c) && c != '>') {
      const int nibble = HexNibble(c);
      if (nibble < 0) continue;
      // <8140> builds up 0x8140. Past eight digits the top bits are shifted out, but reading goes
      // on to '>' so that the next word starts after the string.
      code = code << 4 | static_cast<uint32_t>(nibble);
      ++digits;
    }
    return digits > 0 && digits <= 2 * kMaxCodeBytes;
  }
  if (!isNumber) return false;
  code = DecimalCode(word);
  return true;
}

bool CMapParser::Parse(const uint8_t* bytes, uint32_t size) {
  map_->codeToCid_.Reset(static_cast<uint16_t*>(MemAllocArray(0x10000, sizeof(uint16_t))));
  if (!map_->codeToCid_) return false;
  // Codes that no entry names keep CID 0.
  memset(map_->codeToCid_.Get(), 0, 0x10000 * sizeof(uint16_t));
  MemoryFileAccess file(bytes, bytes ? size : 0);
  SyntaxReader reader;
  reader.AttachFile(&file, 0);
  for (;;) {
    reader.ReadWord();
    // A copy, because the branches below read on with the same reader and still compare word
    // afterwards.
    const ByteString word(reader.GetWordView());
    if (word.IsEmpty()) break;
    const bool isNumber = reader.IsWordNumber();
    if (word == "begincidchar" || word == "begincidrange") {
      state_ = word == "begincidchar" ? State::CidChar : State::CidRange;
      pendingCount_ = 0;
    } else if (word == "endcidchar" || word == "endcidrange") {
      state_ = State::None;
    } else if (word == "/WMode") {
      map_->vertical_ = reader.ReadNumber() != 0;
    } else if (word == "/Registry" || word == "/Supplement") {
      // The value is taken here so that the supplement's number cannot reach HandleCode as a code.
      reader.ReadWord();
      if (reader.GetWordView() == ByteStringView("(")) reader.ReadLiteralString();
    } else if (word == "/Ordering") {
      reader.ReadWord();
      ByteString ordering(reader.GetWordView());
      // (Japan1) and /Japan1 both end up as Japan1.
      if (ordering == "(") ordering = reader.ReadLiteralString();
      else if (ordering.GetLength() > 0 && ordering[0] == '/') ordering = ordering.Mid(1);
      map_->charset_ = CharsetFromOrdering(ordering);
    } else if (word == "begincodespacerange") {
      state_ = State::CodeSpace;
      pendingCount_ = 0;
    } else if (state_ == State::CodeSpace && word == "endcodespacerange") {
      FinishCodeSpace();
      state_ = State::None;
    } else if (word == "(") {
      reader.ReadLiteralString();  // strings carry nothing read here
    } else if (state_ != State::None) {
      uint32_t code = 0;
      if (ReadCode(reader, word, isNumber, code)) {
        HandleCode(code);
      } else if (state_ == State::CodeSpace && word == "<" && pendingCount_ < kMaxPending) {
        // The zero holds the bound's place, so the bounds after it still pair up; the flag drops
        // the whole pair later.
        refused_[pendingCount_ / 2] = true;  // a bound wider than four bytes
        pending_[pendingCount_++] = 0;
      }
    } else if (word == "<") {
      uint32_t ignored = 0;
      // Outside a block the digits are consumed so that they are not read as words.
      ReadCode(reader, word, false, ignored);
    }
  }
  FinishLongCodes();
  return true;
}

void CMapParser::HandleCode(uint32_t code) {
  uint16_t* table = map_->codeToCid_.Get();
  if (state_ == State::CodeSpace) {
    // Eight ranges fit; further bounds are ignored.
    if (pendingCount_ < kMaxPending) pending_[pendingCount_++] = code;
    return;
  }
  pending_[pendingCount_++] = code;
  if (state_ == State::CidChar && pendingCount_ == 2) {
    if (pending_[0] < 0x10000) table[pending_[0]] = static_cast<uint16_t>(pending_[1]);
    pendingCount_ = 0;
  } else if (state_ == State::CidRange && pendingCount_ == 3) {
    const uint32_t first = pending_[0];
    const uint32_t last = pending_[1];
    const uint32_t cid = pending_[2];
    pendingCount_ = 0;
    if (first > last) return;  // malformed: skipped
    if (last < 0x10000) {
      // <20> <7E> 1 sets table[0x20] to 1 and table[0x7E] to 1 + 94 = 95.
      for (uint32_t c = first; c <= last; ++c) table[c] = static_cast<uint16_t>(cid + c - first);
    } else {
      AddLongCode(first, last, cid);
    }
  }
}

void CMapParser::FinishCodeSpace() {
  int32_t rangeCount = 0;
  for (int32_t pair = 0; pair < pendingCount_ / 2; ++pair) {
    if (refused_[pair]) continue;
    // Moves the kept pairs down in place; rangeCount never passes pair, so no unread pair is
    // overwritten.
    pending_[2 * rangeCount] = pending_[2 * pair];
    pending_[2 * rangeCount + 1] = pending_[2 * pair + 1];
    ++rangeCount;
  }
  rangeCount = std::min(rangeCount, CharCodeMap::kMaxCodeSpaceRanges);
  pendingCount_ = 0;
  memset(refused_, 0, sizeof(refused_));
  if (rangeCount <= 0) return;
  if (rangeCount == 1) {
    // One range needs no records: an upper bound of FF selects OneByte, FFFF TwoBytes.
    map_->scheme_ = pending_[1] > 0xFF ? CodingScheme::TwoBytes : CodingScheme::OneByte;
    return;
  }
  uint8_t* records = static_cast<uint8_t*>(MemAlloc(8 * (rangeCount + 1)));
  if (!records) return;
  for (int32_t r = 0; r < rangeCount; ++r) {
    uint8_t* record = records + 8 * r;
    const uint32_t lower = pending_[2 * r];
    const uint32_t upper = pending_[2 * r + 1];
    const int32_t n = CodeLength(upper);
    memset(record, 0, 8);
    for (int32_t i = 0; i < n; ++i) {
      record[i] = static_cast<uint8_t>(lower >> (8 * (n - 1 - i)));
      record[4 + i] = static_cast<uint8_t>(upper >> (8 * (n - 1 - i)));
    }
    if (n < 4) {
      // A lower byte 1 over an upper byte 0 can match nothing and so marks the end of a shorter
      // code: 8140 to 9FFC is stored as 81 40 01 00 9F FC 00 00.
      record[n] = 1;
      record[4 + n] = 0;
    }
  }
  uint8_t* terminator = records + 8 * rangeCount;
  memset(terminator, 0, 8);
  // The same mark at the first byte, a code of length zero, ends the list.
  terminator[0] = 1;
  map_->ranges_.Reset(records);
  map_->scheme_ = CodingScheme::MixedRanges;
}

void CMapParser::AddLongCode(uint32_t first, uint32_t last, uint32_t cid) {
  // The span shares a word with the CID: wider ranges would overflow it.
  if (last - first > 0xFFFF) return;
  if (longCount_ == longCapacity_) {
    const int32_t capacity = longCapacity_ ? longCapacity_ * 2 : 16;
    if (capacity > (1 << 20)) return;
    void* grown = MemRealloc(longCodes_, sizeof(uint32_t) * 2 * capacity, 0);
    if (!grown) return;
    longCodes_ = static_cast<uint32_t*>(grown);
    longCapacity_ = capacity;
  }
  longCodes_[2 * longCount_] = first;
  // The CID sits in the low half and the span in the high half: 8EA1A1A1 to 8EA1A1FE from CID 100
  // gives 0x005D0064.
  longCodes_[2 * longCount_ + 1] = (cid & 0xFFFF) | (last - first) << 16;
  ++longCount_;
}

void CMapParser::FinishLongCodes() {
  if (map_->scheme_ != CodingScheme::MixedRanges || longCount_ == 0) return;
  struct Record {
    uint32_t first;
    uint32_t value;
  };
  Record* records = reinterpret_cast<Record*>(longCodes_);
  std::sort(records, records + longCount_,
                   [](const Record& a, const Record& b) { return a.first < b.first; });
  map_->longCodes_.Reset(longCodes_);
  map_->longCodeCount_ = longCount_;
  // The map owns the block now; a pointer left here would be freed a second time by the
  // destructor.
  longCodes_ = nullptr;
  longCount_ = longCapacity_ = 0;
}

}  // namespace vz
