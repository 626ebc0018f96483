#ifndef VZ_ENGINE_CORE_OBJECTS_DICT_KEY_STORE_H
#define VZ_ENGINE_CORE_OBJECTS_DICT_KEY_STORE_H

// The slots of a dictionary: name keys and value pointers in slot order. Keys
// of 0-7 bytes (nearly all PDF keys; the empty name "/" is a key like any
// other) are kept inside the slot; longer ones (up to 65535 bytes) in a
// separate copy. A new key takes the first empty slot;
// with none the slot array grows by 8 zeroed slots. The store never releases
// values: that is the dictionary's business.
//
// The few keys of a common dictionary are searched linearly. From
// kIndexedSlots slots on, a hash index finds keys, and the slot array grows by
// half its size, so that a hostile dictionary of many thousands of keys costs
// time in proportion to its keys, not their square.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class PdfObject;

class DictKeyStore {
 public:
  static constexpr int32_t kInlineKeyMax = 7;
  static constexpr int32_t kLongKeyMax = 0xFFFF;
  static constexpr int32_t kGrowSlots = 8;
  static constexpr int32_t kIndexedSlots = 32;

  DictKeyStore() = default;
  ~DictKeyStore();
  DictKeyStore(const DictKeyStore&) = delete;
  DictKeyStore& operator=(const DictKeyStore&) = delete;

  // 1-based slot number of key, or 0.
  int32_t Find(ByteStringView key) const;
  PdfObject* Lookup(ByteStringView key) const;
  // Stores value under key: an existing key's value pointer is replaced
  // (the caller has dealt with the old value). False when the key is longer
  // than kLongKeyMax or memory runs out: nothing is stored.
  bool Set(ByteStringView key, PdfObject* value);
  // Forgets the key; returns its value (the caller's to release) or null.
  PdfObject* Remove(ByteStringView key);

  int32_t GetSlotCount() const { return slotCount_; }
  int32_t GetCount() const;
  // 1-based slot numbers of used slots: the first one or 0; the next after
  // position or 0.
  int32_t GetFirstPosition() const { return NextUsed(0); }
  int32_t GetNextPosition(int32_t position) const { return NextUsed(position); }
  // The key and value at a 1-based used slot; an empty view and null for
  // anything else.
  ByteStringView GetKeyAt(int32_t position) const;
  PdfObject* GetValueAt(int32_t position) const;
  // Whether the key at a used slot lies inside the slot.
  bool IsInlineKeyAt(int32_t position) const;
  // Gives back the empty slots after the last key when every slot before it
  // is in use (as in a store that a parse has just filled): a parsed
  // dictionary keeps only what its keys need.
  void ShrinkToFit();
  // Empties every slot (values are not touched) and frees the slot array.
  void Clear();

 private:
  struct Slot {
    PdfObject* value;
    union {
      // An inline key's bytes, zero-padded, and its length in the last byte.
      char inlineBytes[8];
      char* longBytes;
    } key;
    uint16_t longLength;
    uint8_t length;  // 0 free, 1-7 inline, kEmptyKeyMark, kLongKeyMark
  };
  static constexpr uint8_t kEmptyKeyMark = 254;
  static constexpr uint8_t kLongKeyMark = 255;

  const Slot* SlotAt(int32_t position) const;
  int32_t NextUsed(int32_t position) const;
  static ByteStringView KeyOf(const Slot& slot);
  static void FreeKey(Slot& slot);
  bool Grow();

  // The index: open addressing with linear probing over 1-based slot numbers
  // (0 marks a free bucket); at most half full.
  static uint32_t HashKey(ByteStringView key);
  bool RebuildIndex();
  void IndexSlot(int32_t position);
  void UnindexSlot(int32_t position);
  int32_t FindIndexed(ByteStringView key) const;

  Slot* slots_ = nullptr;
  int32_t slotCount_ = 0;
  int32_t usedCount_ = 0;
  int32_t firstFree_ = 0;  // every slot below it is in use
  int32_t* index_ = nullptr;
  uint32_t indexMask_ = 0;  // bucket count - 1 (a power of two)
};

}  // namespace vz

#endif
