#ifndef VZ_ENGINE_PAGE_OPERAND_RING_H
#define VZ_ENGINE_PAGE_OPERAND_RING_H
// The operands of the content operator being read: the 32 most recent ones.
// Numbers stay 32.32 fixed point until an operator asks for them; objects are
// owned by the ring. Index 0 is the operand pushed last.
#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/geometry/fixed_number.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

class OperandRing {
 public:
  static constexpr int32_t kCapacity = 32;

  OperandRing() = default;
  ~OperandRing() { ClearOperands(); }
  OperandRing(const OperandRing&) = delete;
  OperandRing& operator=(const OperandRing&) = delete;

  int32_t GetCount() const { return count_; }

  // Number text (-1: up to the NUL).
  void PushNumber(const char* text, int32_t length);
  void PushFixed(FixedNumber number);
  // Takes the object over (null pushes nothing).
  void PushObject(PdfObject* object);
  // A name object of the bytes with their #xx escapes decoded.
  void PushName(const char* bytes, int32_t length);
  void ClearOperands();

  // Operand i from the top as a float; 0 when missing.
  float GetNumber(int32_t i) const;
  // Operand i from the top as an object (a number is made an object in
  // place, still owned by the ring); null when missing.
  PdfObject* GetOperand(int32_t i);
  // GetString of GetOperand (i); empty when missing.
  ByteString GetOperandString(int32_t i);

 private:
  struct Entry {
    int32_t kind = 0;  // kObject or kNumber
    PdfObject* object = nullptr;
    FixedNumber number;
  };
  static constexpr int32_t kObject = 0;
  static constexpr int32_t kNumber = 2;

  // The slot for the next push: the oldest operand is dropped from a full ring.
  Entry& AllocOperandSlot();
  const Entry* EntryAt(int32_t i) const;

  Entry entries_[kCapacity];
  int32_t start_ = 0;
  int32_t count_ = 0;
};

}  // namespace vz

#endif
