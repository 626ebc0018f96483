/*
 * Implements the hash table from pointers to indexes that also backs PointerSet. A null pointer
 * marks an empty slot, so null cannot be a key. Lookup and insertion start at the hashed slot and
 * step forward, wrapping at the end, until an empty one; entries are not removed, so these runs
 * stay unbroken.
 */
#include "engine/core/parser/parser_util.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {
namespace parser_internal {

namespace {

uint32_t HashPointer(const void* pointer) {
  uint64_t value = reinterpret_cast<uintptr_t>(pointer);
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  return static_cast<uint32_t>(value);
}

}  // namespace

PointerIndexMap::~PointerIndexMap() { MemFree(slots_); }

int32_t PointerIndexMap::Find(const void* pointer) const {
  if (!capacity_ || !pointer) return -1;
  for (uint32_t i = HashPointer(pointer) & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
    if (!slots_[i].pointer) return -1;
    if (slots_[i].pointer == pointer) return slots_[i].index;
  }
}

bool PointerIndexMap::Grow() {
  const uint32_t capacity = capacity_ ? capacity_ * 2 : 16;
  // Doubling 2^31 slots wraps to 0, which ends growth here.
  if (capacity < capacity_) return false;
  Slot* slots = static_cast<Slot*>(MemAllocArray(capacity, sizeof(Slot)));
  if (!slots) return false;
  std::memset(slots, 0, capacity * sizeof(Slot));
  for (uint32_t i = 0; i < capacity_; ++i) {
    if (!slots_[i].pointer) continue;
    uint32_t j = HashPointer(slots_[i].pointer) & (capacity - 1);
    while (slots[j].pointer) j = (j + 1) & (capacity - 1);
    slots[j] = slots_[i];
  }
  MemFree(slots_);
  slots_ = slots;
  capacity_ = capacity;
  return true;
}

bool PointerIndexMap::Insert(const void* pointer, int32_t index) {
  if (!pointer) return false;
  if (Find(pointer) >= 0) return true;
  // Keeps the table at most half full, so every probe ends at an empty slot: with 16 slots, the
  // ninth pointer doubles them first.
  if (static_cast<uint32_t>(count_ + 1) * 2 > capacity_ && !Grow()) return false;
  uint32_t i = HashPointer(pointer) & (capacity_ - 1);
  while (slots_[i].pointer) i = (i + 1) & (capacity_ - 1);
  slots_[i].pointer = pointer;
  slots_[i].index = index;
  ++count_;
  return true;
}

}  // namespace parser_internal
}  // namespace vz
