#ifndef VZ_ENGINE_CORE_CONTAINER_TYPED_ARRAY_H
#define VZ_ENGINE_CORE_CONTAINER_TYPED_ARRAY_H

// A typed view of BasicArray for plain values (bytes, words, small records).
// New units start as all-zero bytes, so T must be valid when zeroed.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/container/basic_array.h"

namespace vz {

template <class T>
class TypedArray : public BasicArray {
  static_assert(std::is_trivially_copyable<T>::value, "TypedArray holds plain values only");

 public:
  TypedArray() : BasicArray(static_cast<int32_t>(sizeof(T))) {}

  T* GetData() { return reinterpret_cast<T*>(data_); }
  const T* GetData() const { return reinterpret_cast<const T*>(data_); }

  // The caller keeps index within 0 .. size - 1.
  T& operator[](int32_t index) { return GetData()[index]; }
  const T& operator[](int32_t index) const { return GetData()[index]; }

  // A zero value for an index outside the array.
  T GetAt(int32_t index) const {
    if (index < 0 || index >= size_) return T{};
    return GetData()[index];
  }
  // False when index is outside the array.
  bool SetAt(int32_t index, const T& value) {
    if (index < 0 || index >= size_) return false;
    GetData()[index] = value;
    return true;
  }
  // Grows to index + 1 units when needed; false on failure or a negative index.
  bool SetAtGrow(int32_t index, const T& value) {
    if (index < 0) return false;
    if (index >= size_ && !SetSize(index + 1)) return false;
    GetData()[index] = value;
    return true;
  }
  // Index of the new unit, or -1 on failure.
  int32_t Add(const T& value) {
    int32_t index = size_;
    if (index == INT32_MAX || !SetSize(index + 1)) return -1;
    GetData()[index] = value;
    return index;
  }
  bool InsertAt(int32_t index, const T& value, int32_t count = 1) {
    if (count <= 0) return count == 0;
    T* slot = static_cast<T*>(InsertSpaceAt(index, count));
    if (!slot) return false;
    for (int32_t i = 0; i < count; ++i) slot[i] = value;
    return true;
  }
  void RemoveAll() { SetSize(0); }
  // Index of the first unit equal to value, or -1.
  int32_t Find(const T& value, int32_t start = 0) const {
    if (start < 0) start = 0;
    for (int32_t i = start; i < size_; ++i) {
      if (std::memcmp(&GetData()[i], &value, sizeof(T)) == 0) return i;
    }
    return -1;
  }
};

using ByteArray = TypedArray<uint8_t>;
using WordArray = TypedArray<uint16_t>;
using Int32Array = TypedArray<int32_t>;
using UInt32Array = TypedArray<uint32_t>;
using FloatArray = TypedArray<float>;

}  // namespace vz

#endif
