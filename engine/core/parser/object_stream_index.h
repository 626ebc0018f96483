#ifndef VZ_ENGINE_CORE_PARSER_OBJECT_STREAM_INDEX_H
#define VZ_ENGINE_CORE_PARSER_OBJECT_STREAM_INDEX_H

// A decoded object stream as the parser caches it, with the (object number,
// offset) pairs at its start read once and sorted by number: finding one of
// its objects then costs a binary search instead of a pass over the pairs.

#include <cstdint>

#include "engine/core/container/typed_array.h"
#include "engine/core/objects/stream_access.h"

namespace vz {

class SyntaxReader;

namespace parser_internal {

class ObjectStreamIndex {
 public:
  // Pairs indexed at most; those of a longer stream are read on demand.
  static constexpr int32_t kMaxPairs = 1 << 20;

  ObjectStreamIndex() = default;
  ObjectStreamIndex(const ObjectStreamIndex&) = delete;
  ObjectStreamIndex& operator=(const ObjectStreamIndex&) = delete;

  // Reads up to count pairs from the reader's position, stopping at the end of
  // the data. False when memory cannot be had (the index then stays unbuilt).
  bool Build(SyntaxReader& reader, int32_t count);
  bool IsBuilt() const { return built_; }
  // The offset (relative to First) of the first pair that names objNum.
  bool Find(uint32_t objNum, int32_t& relative) const;
  // Whether every pair was indexed; if not, the pairs that follow the first
  // GetCount() start at GetResumePos().
  bool IsComplete() const { return complete_; }
  int32_t GetCount() const { return offsets_.GetSize(); }
  int32_t GetResumePos() const { return resumePos_; }

 private:
  // Object number in the high half, pair index in the low half, ascending.
  TypedArray<uint64_t> keys_;
  // Per pair index, its offset.
  TypedArray<int32_t> offsets_;
  int32_t resumePos_ = 0;
  bool built_ = false;
  bool complete_ = false;
};

struct ObjectStream {
  StreamAccess access;
  ObjectStreamIndex index;
};

}  // namespace parser_internal
}  // namespace vz

#endif
