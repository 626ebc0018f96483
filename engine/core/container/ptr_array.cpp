/*
 * Stores pointers in the untyped units of BasicArray, growing it one unit at a time and reporting
 * failure instead of storing out of range.
 */
#include "engine/core/container/ptr_array.h"

#include <climits>

namespace vz {

bool PtrArray::SetAt(int32_t index, void* value) {
  if (index < 0 || index >= size_) return false;
  GetData()[index] = value;
  return true;
}

bool PtrArray::SetAtGrow(int32_t index, void* value) {
  if (index < 0) return false;
  if (index >= size_) {
    // index + 1 would overflow at INT32_MAX, so that index is refused before resizing.
    if (index == INT32_MAX || !SetSize(index + 1)) return false;
  }
  GetData()[index] = value;
  return true;
}

int32_t PtrArray::Add(void* value) {
  int32_t index = size_;
  if (index == INT32_MAX || !SetSize(index + 1)) return -1;
  GetData()[index] = value;
  return index;
}

bool PtrArray::InsertAt(int32_t index, void* value) {
  void** slot = static_cast<void**>(InsertSpaceAt(index, 1));
  if (!slot) return false;
  *slot = value;
  return true;
}

int32_t PtrArray::Find(const void* value, int32_t start) const {
  // A negative start searches from the front; a start past the end finds nothing.
  if (start < 0) start = 0;
  for (int32_t i = start; i < size_; ++i) {
    if (GetData()[i] == value) return i;
  }
  return -1;
}

}  // namespace vz
