/*
 * Keeps recent operands in a circular array: start_ is the oldest entry and count_ the number in
 * use. Pushes go through AllocOperandSlot and reads through EntryAt, which counts back from the
 * newest. Numbers become objects only when GetOperand asks for one.
 */
#include "engine/page/operand_ring.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_number.h"

namespace vz {

OperandRing::Entry& OperandRing::AllocOperandSlot() {
  if (count_ < kCapacity) {
    Entry& entry = entries_[(start_ + count_) % kCapacity];
    ++count_;
    return entry;
  }
  // In a full ring the oldest slot is also the next free one. With start_ at 0, slot 0 is reused
  // and start_ becomes 1, so EntryAt(0) finds (1 + 32 - 1) % 32 = 0.
  Entry& oldest = entries_[start_];
  if (oldest.kind == kObject) PdfObject::Release(oldest.object);
  oldest.object = nullptr;
  start_ = (start_ + 1) % kCapacity;
  return oldest;
}

void OperandRing::PushNumber(const char* text, int32_t length) {
  if (length < 0) length = text ? static_cast<int32_t>(ByteStringView(text).GetLength()) : 0;
  PushFixed(ParseFixedNumber(text, length));
}

void OperandRing::PushFixed(FixedNumber number) {
  Entry& entry = AllocOperandSlot();
  entry.kind = kNumber;
  entry.object = nullptr;
  entry.number = number;
}

void OperandRing::PushObject(PdfObject* object) {
  if (!object) return;
  Entry& entry = AllocOperandSlot();
  entry.kind = kObject;
  entry.object = object;
}

void OperandRing::PushName(const char* bytes, int32_t length) {
  PushObject(New<PdfName>(DecodeName(ByteStringView(bytes, length))));
}

void OperandRing::ClearOperands() {
  for (int32_t i = 0; i < count_; ++i) {
    Entry& entry = entries_[(start_ + i) % kCapacity];
    // The ring owns its objects, so pointers from GetOperand end here, or earlier when a push
    // drops their entry.
    if (entry.kind == kObject) PdfObject::Release(entry.object);
    entry.object = nullptr;
    entry.kind = kNumber;
  }
  start_ = 0;
  count_ = 0;
}

const OperandRing::Entry* OperandRing::EntryAt(int32_t i) const {
  if (i < 0 || i >= count_) return nullptr;
  return &entries_[(start_ + count_ - 1 - i) % kCapacity];
}

float OperandRing::GetNumber(int32_t i) const {
  const Entry* entry = EntryAt(i);
  if (!entry) return 0.0f;
  if (entry->kind == kNumber) return entry->number.ToFloat();
  return entry->object ? entry->object->GetNumber() : 0.0f;
}

PdfObject* OperandRing::GetOperand(int32_t i) {
  Entry* entry = const_cast<Entry*>(EntryAt(i));
  if (!entry) return nullptr;
  if (entry->kind == kNumber) {
    // The new object replaces the number in its slot, so asking again returns the same pointer. If
    // allocation fails, the entry remains a number.
    PdfObject* number = New<PdfNumber>(entry->number);
    if (!number) return nullptr;
    entry->kind = kObject;
    entry->object = number;
  }
  return entry->object;
}

ByteString OperandRing::GetOperandString(int32_t i) {
  PdfObject* object = GetOperand(i);
  return object ? object->GetString() : ByteString();
}

}  // namespace vz
