#ifndef VZ_ENGINE_CORE_PARSER_PARSER_UTIL_H
#define VZ_ENGINE_CORE_PARSER_PARSER_UTIL_H

// Small helpers shared by the parser's files (internal to this folder).

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/ptr_map.h"
#include "engine/core/objects/syntax_reader.h"

namespace vz {

class SecurityHandler;

namespace parser_internal {

// Reads without decryption while it lives (trailers, identifiers, scans).
class HandlerPause {
 public:
  explicit HandlerPause(SyntaxReader& syntax)
      : syntax_(syntax), handler_(syntax.GetSecurityHandler()) {
    syntax_.SetSecurityHandler(nullptr);
  }
  ~HandlerPause() { syntax_.SetSecurityHandler(handler_); }
  HandlerPause(const HandlerPause&) = delete;
  HandlerPause& operator=(const HandlerPause&) = delete;

 private:
  SyntaxReader& syntax_;
  SecurityHandler* handler_;
};

// Keeps the reader's position while it lives.
class PositionKeeper {
 public:
  explicit PositionKeeper(SyntaxReader& syntax) : syntax_(syntax), pos_(syntax.GetPos()) {}
  ~PositionKeeper() { syntax_.SetPos(pos_); }
  PositionKeeper(const PositionKeeper&) = delete;
  PositionKeeper& operator=(const PositionKeeper&) = delete;

 private:
  SyntaxReader& syntax_;
  int32_t pos_;
};

// A set of 32-bit keys (file offsets, object numbers).
class OffsetSet {
 public:
  OffsetSet() { keys_.InitHashTable(127, false); }
  bool Contains(uint32_t key) const {
    void* value = nullptr;
    return keys_.Lookup(key, value);
  }
  bool Contains(int32_t key) const { return Contains(static_cast<uint32_t>(key)); }
  // False when storage cannot be had.
  bool Insert(uint32_t key) { return keys_.SetAt(key, this); }
  bool Insert(int32_t key) { return Insert(static_cast<uint32_t>(key)); }
  void Remove(uint32_t key) { keys_.RemoveKey(key); }

 private:
  PtrMap keys_;
};

// A map from pointers to indexes (open addressing): page dictionaries to
// their page numbers.
class PointerIndexMap {
 public:
  PointerIndexMap() = default;
  ~PointerIndexMap();
  PointerIndexMap(const PointerIndexMap&) = delete;
  PointerIndexMap& operator=(const PointerIndexMap&) = delete;

  // The index of pointer, or -1.
  int32_t Find(const void* pointer) const;
  // Keeps the first index given for a pointer; false when storage cannot be
  // had (the map is unchanged).
  bool Insert(const void* pointer, int32_t index);
  int32_t GetCount() const { return count_; }

 private:
  struct Slot {
    const void* pointer;
    int32_t index;
  };
  bool Grow();
  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;  // a power of two, or 0
  int32_t count_ = 0;
};

// A set of pointers; nodes of object trees met by a walk.
class PointerSet {
 public:
  bool Contains(const void* pointer) const { return map_.Find(pointer) >= 0; }
  // False when storage cannot be had (the set is unchanged).
  bool Insert(const void* pointer) { return map_.Insert(pointer, 0); }
  int32_t GetCount() const { return map_.GetCount(); }

 private:
  PointerIndexMap map_;
};

}  // namespace parser_internal
}  // namespace vz

#endif
