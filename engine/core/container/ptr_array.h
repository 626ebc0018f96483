#ifndef VZ_ENGINE_CORE_CONTAINER_PTR_ARRAY_H
#define VZ_ENGINE_CORE_CONTAINER_PTR_ARRAY_H

// A BasicArray of pointers. It never owns what its pointers refer to.

#include <cstdint>

#include "engine/core/container/basic_array.h"

namespace vz {

class PtrArray : public BasicArray {
 public:
  PtrArray() : BasicArray(static_cast<int32_t>(sizeof(void*))) {}

  void** GetData() { return reinterpret_cast<void**>(data_); }
  void* const* GetData() const { return reinterpret_cast<void* const*>(data_); }

  // Null for an index outside the array.
  void* GetAt(int32_t index) const {
    if (index < 0 || index >= size_) return nullptr;
    return GetData()[index];
  }
  // The caller keeps index within 0 .. size - 1.
  void*& operator[](int32_t index) { return GetData()[index]; }
  void* operator[](int32_t index) const { return GetData()[index]; }

  // False when index is outside the array.
  bool SetAt(int32_t index, void* value);
  // Grows to index + 1 units when index >= size (keeping grow-by), then stores.
  // False for a negative index or when the storage cannot be had.
  bool SetAtGrow(int32_t index, void* value);
  // Index of the new unit, or -1 on failure.
  int32_t Add(void* value);
  bool InsertAt(int32_t index, void* value);
  void RemoveAll() { SetSize(0); }
  // Index of the first unit equal to value, or -1.
  int32_t Find(const void* value, int32_t start = 0) const;
};

// A PtrArray whose pointers are T*: typed access only, still not owning.
template <class T>
class TypedPtrArray : public PtrArray {
 public:
  T* GetAt(int32_t index) const { return static_cast<T*>(PtrArray::GetAt(index)); }
  T* operator[](int32_t index) const { return static_cast<T*>(GetData()[index]); }
  bool SetAt(int32_t index, T* value) { return PtrArray::SetAt(index, value); }
  bool SetAtGrow(int32_t index, T* value) { return PtrArray::SetAtGrow(index, value); }
  int32_t Add(T* value) { return PtrArray::Add(value); }
  bool InsertAt(int32_t index, T* value) { return PtrArray::InsertAt(index, value); }
};

}  // namespace vz

#endif
