/*
 * A growable array that owns its elements in one heap block; Add enlarges the block when it is
 * full, and indexing expects an index below GetSize().
 */
#ifndef VZ_PLATFORM_AFX_ARRAY_H
#define VZ_PLATFORM_AFX_ARRAY_H

// The class library's growable array of values.

#include <stddef.h>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  ~CArray() { delete[] m_data; }
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  int GetSize() const { return m_size; }
  int GetCount() const { return m_size; }
  bool IsEmpty() const { return m_size == 0; }
  // Keeps the block and its old elements, which are overwritten by later Adds or destroyed with
  // the block.
  void RemoveAll() { m_size = 0; }
  TYPE& operator[](int index) { return m_data[index]; }
  const TYPE& operator[](int index) const { return m_data[index]; }
  TYPE& ElementAt(int index) { return m_data[index]; }
  const TYPE& GetAt(int index) const { return m_data[index]; }

  int Add(ARG_TYPE element) {
    if (m_size == m_capacity) Grow();
    m_data[m_size] = element;
    return m_size++;
  }

 private:
  // Capacity runs 8, 16, 32 and so on. Elements are moved to new addresses, so references taken
  // earlier end here.
  void Grow() {
    const int capacity = m_capacity ? m_capacity * 2 : 8;
    TYPE* data = new TYPE[capacity];
    for (int i = 0; i < m_size; ++i) data[i] = static_cast<TYPE&&>(m_data[i]);
    delete[] m_data;
    m_data = data;
    m_capacity = capacity;
  }

  TYPE* m_data = nullptr;
  int m_size = 0;
  int m_capacity = 0;
};

#endif
