#ifndef VZ_ENGINE_PAGE_SHARED_REF_H
#define VZ_ENGINE_PAGE_SHARED_REF_H

// Copy-on-write sharing of graphics-state pieces and paths. A block carries its
// own reference count (SharedBlock); a SharedRef is one pointer to a block, or
// null for "not set". Thousands of page objects share a handful of blocks; a
// block is copied only when a change is asked for while it is shared.
//
// Blocks are made with New and deleted with Delete. Without memory (and without
// an out-of-memory handler that unwinds), New and GetModify give null and the
// handle stays as it was.

#include <cstdint>

#include "engine/core/base/memory.h"

namespace vz {

// The reference count of a shared block. A copied block starts unshared: the
// handle that made it sets its count.
class SharedBlock {
 public:
  int32_t GetRefCount() const { return refCount_; }

 protected:
  SharedBlock() = default;
  SharedBlock(const SharedBlock&) {}
  SharedBlock& operator=(const SharedBlock&) { return *this; }
  ~SharedBlock() = default;

 private:
  template <class Block>
  friend class SharedRef;
  int32_t refCount_ = 0;
};

template <class Block>
class SharedRef {
 public:
  SharedRef() = default;
  // Shares the other's block.
  SharedRef(const SharedRef& other) : block_(other.block_) {
    if (block_) ++block_->refCount_;
  }
  SharedRef& operator=(const SharedRef& other) {
    Assign(other);
    return *this;
  }
  ~SharedRef() { Drop(); }

  // Shares the other's block; the other's count is raised before the own
  // block is let go, so assigning a handle to itself is safe.
  void Assign(const SharedRef& other) {
    Block* block = other.block_;
    if (block) ++block->refCount_;
    Drop();
    block_ = block;
  }
  // Lets go of the block and holds nothing.
  void SetNull() {
    Drop();
    block_ = nullptr;
  }
  // Lets go of the block and holds a new one with its initial values; null
  // (and nothing held) when no memory could be had.
  Block* New() {
    SetNull();
    block_ = vz::New<Block>();
    if (block_) block_->refCount_ = 1;
    return block_;
  }
  // The block to change: a new one for a null handle, a private copy of a
  // shared one, else the block itself. Null when no memory could be had (the
  // handle keeps what it had).
  Block* GetModify() {
    if (!block_) return New();
    if (block_->refCount_ < 2) return block_;
    Block* copy = vz::New<Block>(*static_cast<const Block*>(block_));
    if (!copy) return nullptr;
    --block_->refCount_;
    copy->refCount_ = 1;
    block_ = copy;
    return block_;
  }

  bool IsNull() const { return block_ == nullptr; }
  explicit operator bool() const { return block_ != nullptr; }
  const Block* Get() const { return block_; }
  const Block* operator->() const { return block_; }
  // Count of the held block (0 for a null handle).
  int32_t GetRefCount() const { return block_ ? block_->refCount_ : 0; }
  bool operator==(const SharedRef& other) const { return block_ == other.block_; }
  bool operator!=(const SharedRef& other) const { return block_ != other.block_; }

 private:
  void Drop() {
    if (block_ && --block_->refCount_ < 1) Delete(block_);
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

}  // namespace vz

#endif
