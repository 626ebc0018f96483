#include "engine/core/objects/dict_key_store.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

DictKeyStore::~DictKeyStore() { Clear(); }

void DictKeyStore::Clear() {
  for (int32_t i = 0; i < slotCount_; ++i) FreeKey(slots_[i]);
  MemFree(slots_);
  MemFree(index_);
  slots_ = nullptr;
  index_ = nullptr;
  indexMask_ = 0;
  slotCount_ = 0;
  usedCount_ = 0;
  firstFree_ = 0;
}

ByteStringView DictKeyStore::KeyOf(const Slot& slot) {
  if (slot.length == 0 || slot.length == kEmptyKeyMark) return ByteStringView();
  if (slot.length == kLongKeyMark) return ByteStringView(slot.key.longBytes, slot.longLength);
  return ByteStringView(slot.key.inlineBytes, slot.length);
}

void DictKeyStore::FreeKey(Slot& slot) {
  if (slot.length == kLongKeyMark) MemFree(slot.key.longBytes);
  slot.length = 0;
  slot.longLength = 0;
  std::memset(&slot.key, 0, sizeof(slot.key));
  slot.value = nullptr;
}

// FNV-1a with a final mix: keys that differ in any byte spread over the whole
// index, and colliding keys are not as easy to make as with a linear hash.
uint32_t DictKeyStore::HashKey(ByteStringView key) {
  uint32_t h = 2166136261u;
  const uint8_t* bytes = key.raw();
  for (int32_t i = 0; i < key.GetLength(); ++i) h = (h ^ bytes[i]) * 16777619u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

int32_t DictKeyStore::FindIndexed(ByteStringView key) const {
  for (uint32_t b = HashKey(key) & indexMask_;; b = (b + 1) & indexMask_) {
    const int32_t position = index_[b];
    if (position == 0) return 0;
    if (KeyOf(slots_[position - 1]) == key) return position;
  }
}

void DictKeyStore::IndexSlot(int32_t position) {
  uint32_t b = HashKey(KeyOf(slots_[position - 1])) & indexMask_;
  while (index_[b] != 0) b = (b + 1) & indexMask_;
  index_[b] = position;
}

// Removes the slot's bucket and moves later buckets of the same probe run
// back, so that no search stops early at the hole.
void DictKeyStore::UnindexSlot(int32_t position) {
  uint32_t hole = HashKey(KeyOf(slots_[position - 1])) & indexMask_;
  while (index_[hole] != position) hole = (hole + 1) & indexMask_;
  for (uint32_t next = (hole + 1) & indexMask_; index_[next] != 0; next = (next + 1) & indexMask_) {
    const uint32_t home = HashKey(KeyOf(slots_[index_[next] - 1])) & indexMask_;
    // The entry may move into the hole unless its home lies after the hole
    // and up to next, in probe order.
    const bool staysPut = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (staysPut) continue;
    index_[hole] = index_[next];
    hole = next;
  }
  index_[hole] = 0;
}

bool DictKeyStore::RebuildIndex() {
  uint32_t buckets = 64;
  while (buckets < static_cast<uint32_t>(slotCount_) * 2u) buckets *= 2;
  int32_t* index = static_cast<int32_t*>(MemAllocArray(buckets, sizeof(int32_t)));
  if (!index) return false;
  std::memset(index, 0, buckets * sizeof(int32_t));
  MemFree(index_);
  index_ = index;
  indexMask_ = buckets - 1;
  for (int32_t i = 0; i < slotCount_; ++i) {
    if (slots_[i].length != 0) IndexSlot(i + 1);
  }
  return true;
}

int32_t DictKeyStore::Find(ByteStringView key) const {
  if (index_) return FindIndexed(key);
  const int32_t length = key.GetLength();
  if (length > kInlineKeyMax) {
    for (int32_t i = 0; i < slotCount_; ++i) {
      if (slots_[i].length == kLongKeyMark && KeyOf(slots_[i]) == key) return i + 1;
    }
    return 0;
  }
  // An inline key is compared as one word, as its slot keeps it: its bytes,
  // zero-padded, with its length in the last byte.
  char padded[sizeof(uint64_t)] = {};
  for (int32_t i = 0; i < length; ++i) padded[i] = key.data()[i];
  padded[kInlineKeyMax] = static_cast<char>(length);
  uint64_t packed;
  std::memcpy(&packed, padded, sizeof(packed));
  const uint8_t mark = length == 0 ? kEmptyKeyMark : static_cast<uint8_t>(length);
  for (int32_t i = 0; i < slotCount_; ++i) {
    uint64_t stored;
    std::memcpy(&stored, slots_[i].key.inlineBytes, sizeof(stored));
    // A long key's pointer could look alike, and a free slot is all zero like
    // the empty key: the slot's length mark tells them apart.
    if (stored == packed && slots_[i].length == mark) return i + 1;
  }
  return 0;
}

PdfObject* DictKeyStore::Lookup(ByteStringView key) const {
  int32_t position = Find(key);
  return position ? slots_[position - 1].value : nullptr;
}

bool DictKeyStore::Grow() {
  // Small stores grow by a few slots, large ones by half (no copy of the whole
  // array for every few keys).
  const int32_t step = slotCount_ < kIndexedSlots ? kGrowSlots : slotCount_ / 2;
  if (slotCount_ > INT32_MAX / 2 - step) return false;
  const int32_t newCount = slotCount_ + step;
  void* grown = MemRealloc(slots_, sizeof(Slot) * static_cast<size_t>(newCount), 0);
  if (!grown) return false;
  slots_ = static_cast<Slot*>(grown);
  std::memset(static_cast<void*>(slots_ + slotCount_), 0, sizeof(Slot) * static_cast<size_t>(step));
  slotCount_ = newCount;
  if (slotCount_ >= kIndexedSlots && !RebuildIndex()) {
    // Without memory for an index the store stays linear: slower, still right.
    MemFree(index_);
    index_ = nullptr;
    indexMask_ = 0;
  }
  return true;
}

void DictKeyStore::ShrinkToFit() {
  if (index_ || usedCount_ == 0 || usedCount_ == slotCount_) return;
  int32_t end = slotCount_;
  while (end > 0 && slots_[end - 1].length == 0) --end;
  if (end != usedCount_) return;  // a hole among the keys
  void* shrunk = MemRealloc(slots_, sizeof(Slot) * static_cast<size_t>(usedCount_), 0);
  if (!shrunk) return;  // the larger array stays, as good as before
  slots_ = static_cast<Slot*>(shrunk);
  slotCount_ = usedCount_;
  firstFree_ = usedCount_;
}

bool DictKeyStore::Set(ByteStringView key, PdfObject* value) {
  const int32_t length = key.GetLength();
  if (length < 0 || length > kLongKeyMax) return false;
  if (int32_t position = Find(key)) {
    slots_[position - 1].value = value;
    return true;
  }
  int32_t index = firstFree_;
  while (index < slotCount_ && slots_[index].length != 0) ++index;
  firstFree_ = index;
  if (index == slotCount_ && !Grow()) return false;
  char* longCopy = nullptr;
  if (length > kInlineKeyMax) {
    longCopy = static_cast<char*>(MemAlloc(static_cast<size_t>(length)));
    if (!longCopy) return false;
    std::memcpy(longCopy, key.data(), static_cast<size_t>(length));
  }
  Slot& slot = slots_[index];
  slot.value = value;
  if (longCopy) {
    slot.length = kLongKeyMark;
    slot.longLength = static_cast<uint16_t>(length);
    slot.key.longBytes = longCopy;
  } else {
    slot.length = length == 0 ? kEmptyKeyMark : static_cast<uint8_t>(length);
    std::memset(slot.key.inlineBytes, 0, sizeof(slot.key.inlineBytes));
    if (length > 0) std::memcpy(slot.key.inlineBytes, key.data(), static_cast<size_t>(length));
    slot.key.inlineBytes[kInlineKeyMax] = static_cast<char>(length);
  }
  ++usedCount_;
  firstFree_ = index + 1;
  if (index_) IndexSlot(index + 1);
  return true;
}

PdfObject* DictKeyStore::Remove(ByteStringView key) {
  int32_t position = Find(key);
  if (!position) return nullptr;
  if (index_) UnindexSlot(position);
  Slot& slot = slots_[position - 1];
  PdfObject* value = slot.value;
  FreeKey(slot);
  --usedCount_;
  if (position - 1 < firstFree_) firstFree_ = position - 1;
  return value;
}

int32_t DictKeyStore::GetCount() const { return usedCount_; }

const DictKeyStore::Slot* DictKeyStore::SlotAt(int32_t position) const {
  if (position < 1 || position > slotCount_) return nullptr;
  const Slot* slot = &slots_[position - 1];
  return slot->length ? slot : nullptr;
}

int32_t DictKeyStore::NextUsed(int32_t position) const {
  if (position < 0) position = 0;
  for (int32_t i = position; i < slotCount_; ++i) {
    if (slots_[i].length != 0) return i + 1;
  }
  return 0;
}

ByteStringView DictKeyStore::GetKeyAt(int32_t position) const {
  const Slot* slot = SlotAt(position);
  return slot ? KeyOf(*slot) : ByteStringView();
}

PdfObject* DictKeyStore::GetValueAt(int32_t position) const {
  const Slot* slot = SlotAt(position);
  return slot ? slot->value : nullptr;
}

bool DictKeyStore::IsInlineKeyAt(int32_t position) const {
  const Slot* slot = SlotAt(position);
  return slot && slot->length != kLongKeyMark;
}

}  // namespace vz
