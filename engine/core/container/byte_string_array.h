#ifndef VZ_ENGINE_CORE_CONTAINER_BYTE_STRING_ARRAY_H
#define VZ_ENGINE_CORE_CONTAINER_BYTE_STRING_ARRAY_H

// An array of owned ByteStrings on BasicArray. A zeroed unit is an empty string,
// so growth needs no construction; removal releases the strings.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/basic_array.h"

namespace vz {

class ByteStringArray : public BasicArray {
 public:
  ByteStringArray() : BasicArray(static_cast<int32_t>(sizeof(ByteString))) {}
  ~ByteStringArray() { RemoveAll(); }

  // The empty string for an index outside the array.
  const ByteString& GetAt(int32_t index) const;
  const ByteString& operator[](int32_t index) const { return GetAt(index); }
  // False when index is outside the array.
  bool SetAt(int32_t index, ByteStringView value);
  // Index of the new string, or -1 on failure.
  int32_t Add(ByteStringView value);
  // Releases count strings at index, then removes their units.
  void RemoveAt(int32_t index, int32_t count = 1);
  // Releases the strings dropped by a shrink, then resizes (new units are empty).
  bool SetSize(int32_t n, int32_t growBy = -1);
  // Releases every string, then SetSize(0).
  void RemoveAll();
  // Index of the first string equal to value, or -1.
  int32_t Find(ByteStringView value) const;

 private:
  ByteString* Strings() { return reinterpret_cast<ByteString*>(data_); }
  const ByteString* Strings() const { return reinterpret_cast<const ByteString*>(data_); }
};

}  // namespace vz

#endif
