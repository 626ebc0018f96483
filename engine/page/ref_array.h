#ifndef VZ_ENGINE_PAGE_REF_ARRAY_H
#define VZ_ENGINE_PAGE_REF_ARRAY_H

// A growable array of copy-on-write handles (or other values that must be
// copied and destroyed one by one), from the memory manager. Its capacity
// grows by a fixed step.

#include <cstdint>
#include <new>

#include "engine/core/base/memory.h"

namespace vz {

template <class T, int32_t kStep = 8>
class RefArray {
 public:
  RefArray() = default;
  // Shares (copies) every entry; a copy that gets no memory is empty.
  RefArray(const RefArray& other) {
    if (other.count_ > 0 && Reserve(other.count_)) {
      for (int32_t i = 0; i < other.count_; ++i) new (&items_[i]) T(other.items_[i]);
      count_ = other.count_;
    }
  }
  RefArray& operator=(const RefArray&) = delete;
  ~RefArray() {
    RemoveAll();
    MemFree(items_);
  }

  int32_t GetCount() const { return count_; }
  const T& operator[](int32_t index) const { return items_[index]; }
  T& operator[](int32_t index) { return items_[index]; }

  // False (unchanged) without memory.
  bool Add(const T& item) {
    if (count_ == capacity_ && !Reserve(count_ + kStep)) return false;
    new (&items_[count_]) T(item);
    ++count_;
    return true;
  }
  void RemoveLast() {
    if (count_ > 0) items_[--count_].~T();
  }
  void RemoveAll() {
    while (count_ > 0) RemoveLast();
  }

 private:
  bool Reserve(int32_t capacity) {
    if (capacity <= capacity_) return true;
    T* items = static_cast<T*>(MemAllocArray(static_cast<size_t>(capacity), sizeof(T)));
    if (!items) return false;
    for (int32_t i = 0; i < count_; ++i) {
      new (&items[i]) T(items_[i]);
      items_[i].~T();
    }
    MemFree(items_);
    items_ = items;
    capacity_ = capacity;
    return true;
  }

  T* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace vz

#endif
