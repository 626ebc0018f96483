/*
 * Implements open addressing with linear probing: a search starts at the key's hashed slot and
 * steps on, wrapping at the end, until it meets the key or a free slot. Set grows the table before
 * it gets more than half full, so a free slot is there to end each search. Single entries cannot
 * be removed, so a probe run gets no gaps.
 */
#include "engine/core/objects/object_number_map.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

namespace {
constexpr uint32_t kFirstCapacityBits = 6;
constexpr uint32_t kFirstCapacity = 1u << kFirstCapacityBits;
}  // namespace

ObjectNumberMap::~ObjectNumberMap() { Clear(); }

void ObjectNumberMap::Clear() {
  MemFree(slots_);
  slots_ = nullptr;
  capacity_ = 0;
  shift_ = 32;
  count_ = 0;
}

void* ObjectNumberMap::Get(uint32_t key) const {
  if (!capacity_) return nullptr;
  for (uint32_t i = SlotOf(key);; i = (i + 1) & (capacity_ - 1)) {
    if (!slots_[i].value) return nullptr;
    if (slots_[i].key == key) return slots_[i].value;
  }
}

bool ObjectNumberMap::Grow() {
  const uint32_t capacity = capacity_ ? capacity_ * 2 : kFirstCapacity;
  if (capacity < capacity_ || capacity > (1u << 30)) return false;
  Slot* slots = static_cast<Slot*>(MemAllocArray(capacity, sizeof(Slot)));
  if (!slots) return false;
  std::memset(slots, 0, capacity * sizeof(Slot));
  Slot* old = slots_;
  const uint32_t oldCapacity = capacity_;
  slots_ = slots;
  capacity_ = capacity;
  // Doubling adds one bit to the slot index: 64 slots shift by 26, 128 by 25. SlotOf below already
  // needs the new shift.
  shift_ = oldCapacity ? shift_ - 1 : 32 - kFirstCapacityBits;
  for (uint32_t i = 0; i < oldCapacity; ++i) {
    if (!old[i].value) continue;
    uint32_t j = SlotOf(old[i].key);
    while (slots_[j].value) j = (j + 1) & (capacity_ - 1);
    slots_[j] = old[i];
  }
  MemFree(old);
  return true;
}

bool ObjectNumberMap::Set(uint32_t key, void* value) {
  if (!value) return false;
  if (capacity_) {
    uint32_t i = SlotOf(key);
    for (; slots_[i].value; i = (i + 1) & (capacity_ - 1)) {
      if (slots_[i].key == key) {
        slots_[i].value = value;
        return true;
      }
    }
  }
  // With 64 slots the 33rd new key grows the table (33 * 2 > 64). Replacing a value returned
  // earlier.
  if (static_cast<uint32_t>(count_ + 1) * 2 > capacity_ && !Grow()) return false;
  // Searched afresh, since Grow may have moved the entries.
  uint32_t i = SlotOf(key);
  while (slots_[i].value) i = (i + 1) & (capacity_ - 1);
  slots_[i].key = key;
  slots_[i].value = value;
  ++count_;
  return true;
}

}  // namespace vz
