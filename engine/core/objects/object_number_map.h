#ifndef VZ_ENGINE_CORE_OBJECTS_OBJECT_NUMBER_MAP_H
#define VZ_ENGINE_CORE_OBJECTS_OBJECT_NUMBER_MAP_H

// A hash map from object numbers to pointers that grows with its entries
// (open addressing, kept at most half full), so that finding one of a
// document's objects costs the same whether it holds a hundred or a million.
// Object numbers are dense, so they are spread by a multiplicative hash.

#include <cstdint>

namespace vz {

class ObjectNumberMap {
 public:
  ObjectNumberMap() = default;
  ~ObjectNumberMap();
  ObjectNumberMap(const ObjectNumberMap&) = delete;
  ObjectNumberMap& operator=(const ObjectNumberMap&) = delete;

  // The value of key, or null.
  void* Get(uint32_t key) const;
  // Stores a non-null value under key (replacing one there); false, with the
  // map unchanged, when storage cannot be had or value is null.
  bool Set(uint32_t key, void* value);
  int32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }

  // Calls visit(key, value) for every entry, in no particular order.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (uint32_t i = 0; i < capacity_; ++i) {
      if (slots_[i].value) visit(slots_[i].key, slots_[i].value);
    }
  }
  void Clear();

 private:
  struct Slot {
    uint32_t key;
    void* value;  // null: the slot is free
  };
  uint32_t SlotOf(uint32_t key) const { return (key * 0x9E3779B1u) >> shift_; }
  bool Grow();

  Slot* slots_ = nullptr;
  uint32_t capacity_ = 0;  // a power of two, or 0
  uint32_t shift_ = 32;    // 32 - log2(capacity)
  int32_t count_ = 0;
};

}  // namespace vz

#endif
