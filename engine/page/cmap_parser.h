#ifndef VZ_ENGINE_PAGE_CMAP_PARSER_H
#define VZ_ENGINE_PAGE_CMAP_PARSER_H

// Fills a CharCodeMap from the words of an embedded CMap stream.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class CharCodeMap;
class SyntaxReader;

class CMapParser {
 public:
  // A codespace range's bounds are at most four bytes.
  static constexpr int32_t kMaxCodeBytes = 4;
  static constexpr int32_t kMaxPending = 16;

  explicit CMapParser(CharCodeMap* map) : map_(map) {}
  ~CMapParser();
  CMapParser(const CMapParser&) = delete;
  CMapParser& operator=(const CMapParser&) = delete;

  // False only when the code table cannot be allocated.
  bool Parse(const uint8_t* bytes, uint32_t size);

 private:
  enum class State { None, CidChar, CidRange, CodeSpace };

  // A code word's value; false for words that are no code (or too long).
  bool ReadCode(SyntaxReader& reader, ByteStringView word, bool isNumber, uint32_t& code);
  void HandleCode(uint32_t code);
  void FinishCodeSpace();
  void AddLongCode(uint32_t first, uint32_t last, uint32_t cid);
  void FinishLongCodes();

  CharCodeMap* map_;
  State state_ = State::None;
  uint32_t pending_[kMaxPending] = {};
  int32_t pendingCount_ = 0;
  bool refused_[kMaxPending / 2] = {};
  // Pending long-code records, two words each.
  uint32_t* longCodes_ = nullptr;
  int32_t longCount_ = 0;
  int32_t longCapacity_ = 0;
};

}  // namespace vz

#endif
