#include "engine/core/objects/dict_key_store.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {

DictKeyStore::~DictKeyStore() { Clear(); }

void DictKeyStore::Clear() {
  for (int32_t i = 0; i < slotCount_; ++i) FreeKey(slots_[i]);
  MemFree(slots_);
  slots_ = nullptr;
  slotCount_ = 0;
}

ByteStringView DictKeyStore::KeyOf(const Slot& slot) {
  if (slot.length == 0) return ByteStringView();
  if (slot.length == kLongKeyMark) return ByteStringView(slot.key.longBytes, slot.longLength);
  return ByteStringView(slot.key.inlineBytes, slot.length);
}

void DictKeyStore::FreeKey(Slot& slot) {
  if (slot.length == kLongKeyMark) MemFree(slot.key.longBytes);
  slot.length = 0;
  slot.longLength = 0;
  slot.key.longBytes = nullptr;
  slot.value = nullptr;
}

int32_t DictKeyStore::Find(ByteStringView key) const {
  if (key.IsEmpty()) return 0;
  for (int32_t i = 0; i < slotCount_; ++i) {
    if (slots_[i].length != 0 && KeyOf(slots_[i]) == key) return i + 1;
  }
  return 0;
}

PdfObject* DictKeyStore::Lookup(ByteStringView key) const {
  int32_t position = Find(key);
  return position ? slots_[position - 1].value : nullptr;
}

bool DictKeyStore::Set(ByteStringView key, PdfObject* value) {
  const int32_t length = key.GetLength();
  if (length <= 0 || length > kLongKeyMax) return false;
  if (int32_t position = Find(key)) {
    slots_[position - 1].value = value;
    return true;
  }
  int32_t index = 0;
  while (index < slotCount_ && slots_[index].length != 0) ++index;
  if (index == slotCount_) {
    if (slotCount_ > INT32_MAX - kGrowSlots) return false;
    const int32_t newCount = slotCount_ + kGrowSlots;
    void* grown = MemRealloc(slots_, sizeof(Slot) * static_cast<size_t>(newCount), 0);
    if (!grown) return false;
    slots_ = static_cast<Slot*>(grown);
    std::memset(static_cast<void*>(slots_ + slotCount_), 0, sizeof(Slot) * kGrowSlots);
    slotCount_ = newCount;
  }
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
    slot.length = static_cast<uint8_t>(length);
    std::memset(slot.key.inlineBytes, 0, sizeof(slot.key.inlineBytes));
    std::memcpy(slot.key.inlineBytes, key.data(), static_cast<size_t>(length));
  }
  return true;
}

PdfObject* DictKeyStore::Remove(ByteStringView key) {
  int32_t position = Find(key);
  if (!position) return nullptr;
  Slot& slot = slots_[position - 1];
  PdfObject* value = slot.value;
  FreeKey(slot);
  return value;
}

int32_t DictKeyStore::GetCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < slotCount_; ++i) count += slots_[i].length != 0;
  return count;
}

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
