#ifndef VZ_ENGINE_CORE_CONTAINER_BASIC_ARRAY_H
#define VZ_ENGINE_CORE_CONTAINER_BASIC_ARRAY_H

// Untyped growable array of fixed-size units. Units are raw bytes: they are
// zeroed when they come into use and never constructed or destroyed.
//
// Growth: a grow-by of 0 steps by size / 8 units, clamped to 4 .. 1024. Sizes
// are computed in 64 bits; storage is limited to INT32_MAX units and bytes. An
// allocation that fails (or a request beyond the limit) leaves the array as it
// was and the operation reports failure.

#include <cstdint>

namespace vz {

class BasicArray {
 public:
  explicit BasicArray(int32_t unitSize);
  ~BasicArray();
  BasicArray(const BasicArray&) = delete;
  BasicArray& operator=(const BasicArray&) = delete;

  int32_t GetSize() const { return size_; }
  int32_t GetUpperBound() const { return size_ - 1; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetUnitSize() const { return unitSize_; }
  int32_t GetGrowBy() const { return growBy_; }
  bool IsEmpty() const { return size_ == 0; }

  // Resize to n units (n = 0 frees the storage). A grow-by other than -1
  // replaces the stored one first. False (array unchanged apart from the
  // grow-by) when n < 0 or the storage cannot be had.
  bool SetSize(int32_t n, int32_t growBy = -1);

  // count new zeroed units at index (index past the end extends the array with
  // zeroed units). Returns the address of unit index, or null on failure
  // (array unchanged) or when index or count is negative.
  void* InsertSpaceAt(int32_t index, int32_t count);

  // Removes count units at index. Arguments outside the array are cut to it.
  void RemoveAt(int32_t index, int32_t count = 1);

  // Copies the units of other (same unit size) after the current ones.
  bool Append(const BasicArray& other);

  // Address of unit index, or null when index is outside 0 .. size - 1.
  void* GetAt(int32_t index);
  const void* GetAt(int32_t index) const;

  void* GetData() { return data_; }
  const void* GetData() const { return data_; }

  // Gives up the storage (the caller takes it and frees it with MemFree).
  void* Detach();

 protected:
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t growBy_ = 0;
  int32_t unitSize_;
};

}  // namespace vz

#endif
