#ifndef VZ_ENGINE_CORE_BASE_STRING_BLOCK_H
#define VZ_ENGINE_CORE_BASE_STRING_BLOCK_H

// The shared, reference-counted block behind ByteString and WideString, with
// the copy-on-write and locking rules both strings follow. A StringBlock is one
// pointer; null is the empty string, so empty strings cost no allocation.
//
// When memory cannot be had (the allocator returned null), an operation leaves
// the block empty; it never crashes.

#include <climits>
#include <cstddef>
#include <cstdint>

namespace vz {

// Three header words, then capacity units and one terminating zero unit.
struct StringData {
  int32_t refs;      // 1 when made, +1 per sharer, -1 when locked
  int32_t length;    // units in use
  int32_t capacity;  // units the block can hold, terminator not counted

  // Drops one reference; frees the block at 0 or below (a locked block too).
  static void Release(StringData* data);
};

constexpr int32_t kStringLocked = -1;

// Unit is char for ByteString and char16_t for WideString; every count is in units.
template <typename Unit>
class StringBlock {
 public:
  // Largest length a block may have: header, units and terminator stay within int32.
  static constexpr int32_t kMaxLength = (INT32_MAX - static_cast<int32_t>(sizeof(StringData)) - 8) /
                                        static_cast<int32_t>(sizeof(Unit));

  // Units before the first zero unit, at most limit.
  static int32_t MeasureUnits(const Unit* units, int32_t limit);

  StringBlock() : data_(nullptr) {}
  // A new block holding a copy of count units; no block for count <= 0.
  StringBlock(const Unit* units, int32_t count);
  // Shares the other's block; a locked block is never shared but copied.
  StringBlock(const StringBlock& other);
  StringBlock(StringBlock&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  ~StringBlock() { ReleaseData(); }
  // The same block: nothing. Either block locked: the units are copied (an empty
  // source empties). Otherwise the old block is released and the other's shared.
  StringBlock& operator=(const StringBlock& other);
  // Takes the other's block, unless this one is locked: then copies as above.
  StringBlock& operator=(StringBlock&& other) noexcept;

  int32_t GetLength() const { return data_ ? data_->length : 0; }
  // Null when empty.
  Unit* Units() const { return data_ ? UnitsOf(data_) : nullptr; }
  // Out-of-range indexes read 0.
  Unit GetAt(int32_t index) const {
    return index >= 0 && index < GetLength() ? UnitsOf(data_)[index] : Unit(0);
  }
  // 0 when empty.
  int32_t GetRefCount() const { return data_ ? data_->refs : 0; }
  int32_t GetCapacity() const { return data_ ? data_->capacity : 0; }
  bool SharesWith(const StringBlock& other) const { return data_ && data_ == other.data_; }

  void ReleaseData();
  // Exchanges the two blocks as they are, locks included.
  void Swap(StringBlock& other) {
    StringData* data = data_;
    data_ = other.data_;
    other.data_ = data;
  }

  // Replaces the contents by length units (0 or null empties). Writes in place
  // when the block is unique or locked and large enough; a grown locked block
  // stays locked. The units may come from this block.
  void AssignCopy(int32_t length, const Unit* units);
  // Replaces the block by a new one holding the two runs one after the other
  // (lock not kept); the runs may come from this block.
  void ConcatCopy(int32_t length1, const Unit* units1, int32_t length2, const Unit* units2);
  // Appends count units: in place when unique or locked with room; else a
  // unique or locked string moves to a block with room for half its length
  // more (a locked block stays locked), a shared one to a private block of
  // exactly the new length.
  void ConcatInPlace(int32_t count, const Unit* units);
  // Writes one unit (copy-on-write); out-of-range indexes are ignored.
  void SetAt(int32_t index, Unit unit);

  // count units from first, clamped to the contents; the whole string shares.
  StringBlock Mid(int32_t first, int32_t count) const;
  // The last count units.
  StringBlock Right(int32_t count) const;

  // Direct writing: a pointer to at least n units keeping the contents, or null
  // (n = 0 on an empty string, or no memory: the block is then empty). End with
  // ReleaseBuffer; -1 measures up to the first zero unit, 0 empties.
  Unit* GetBuffer(int32_t n);
  void ReleaseBuffer(int32_t newLength);
  // Makes the block private and locked (never shared again); null when empty.
  Unit* LockBuffer();

 private:
  static Unit* UnitsOf(StringData* data) { return reinterpret_cast<Unit*>(data + 1); }
  static size_t UnitBytes(int32_t count) { return static_cast<size_t>(count) * sizeof(Unit); }
  static StringData* AllocData(int32_t n);
  // A new block of count + extra units, its first count copied from index first.
  StringData* AllocCopy(int32_t count, int32_t first, int32_t extra) const;
  bool CopyBeforeWrite();

  StringData* data_;
};

extern template class StringBlock<char>;
extern template class StringBlock<char16_t>;

}  // namespace vz

#endif
