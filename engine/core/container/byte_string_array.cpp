#include "engine/core/container/byte_string_array.h"

#include <climits>
#include <type_traits>
#include <utility>

namespace vz {

// Units are moved by memmove and start as zero bytes: a ByteString must be one
// pointer whose null value is the empty string.
static_assert(sizeof(ByteString) == sizeof(void*), "ByteString is a single pointer");

namespace {
const ByteString& EmptyString() {
  static const ByteString empty;
  return empty;
}
}  // namespace

const ByteString& ByteStringArray::GetAt(int32_t index) const {
  if (index < 0 || index >= size_) return EmptyString();
  return Strings()[index];
}

bool ByteStringArray::SetAt(int32_t index, ByteStringView value) {
  if (index < 0 || index >= size_) return false;
  ByteString copy(value);
  if (copy.GetLength() != value.GetLength()) return false;
  Strings()[index] = std::move(copy);
  return true;
}

int32_t ByteStringArray::Add(ByteStringView value) {
  ByteString copy(value);
  if (copy.GetLength() != value.GetLength()) return -1;
  int32_t index = size_;
  if (index == INT32_MAX || !SetSize(index + 1)) return -1;
  // The new unit is zeroed, i.e. an empty string already.
  Strings()[index] = std::move(copy);
  return index;
}

void ByteStringArray::RemoveAt(int32_t index, int32_t count) {
  if (index < 0 || index >= size_ || count <= 0) return;
  if (count > size_ - index) count = size_ - index;
  for (int32_t i = index; i < index + count; ++i) Strings()[i].Empty();
  BasicArray::RemoveAt(index, count);
}

bool ByteStringArray::SetSize(int32_t n, int32_t growBy) {
  if (n < 0) return false;
  for (int32_t i = n; i < size_; ++i) Strings()[i].Empty();
  return BasicArray::SetSize(n, growBy);
}

void ByteStringArray::RemoveAll() {
  for (int32_t i = 0; i < size_; ++i) Strings()[i].Empty();
  SetSize(0);
}

int32_t ByteStringArray::Find(ByteStringView value) const {
  for (int32_t i = 0; i < size_; ++i) {
    if (Strings()[i] == value) return i;
  }
  return -1;
}

}  // namespace vz
