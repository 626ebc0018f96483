#ifndef VZ_ENGINE_CORE_OBJECTS_DECODE_BUDGET_H
#define VZ_ENGINE_CORE_OBJECTS_DECODE_BUDGET_H

// How much decoded data a document's streams may produce: at most
// kStreamDecodeBudget per stream (every filter of its chain counted) and, for
// all of a document's streams together, kDocumentDecodeBudget or
// kDocumentDecodeBudgetPerFileByte times the file size when that is more (a
// large file may legitimately hold much data), so that a few hundred bytes of
// nested Flate, or many streams each just under the per-stream bound, cannot
// cost minutes. A stream that reaches a bound ends there, as truncated data
// does; the document goes on.
//
// Each stream is charged once for the most it has produced, so decoding the
// same stream again (a page shown anew) costs nothing more of the budget.

#include <cstdint>

namespace vz {

constexpr uint32_t kStreamDecodeBudget = 256u << 20;
constexpr uint64_t kDocumentDecodeBudget = uint64_t{128} << 20;
constexpr uint64_t kDocumentDecodeBudgetPerFileByte = 32;

class DecodeBudget {
 public:
  // The document's bound for a file of fileSize bytes; nothing used yet.
  void Reset(uint32_t fileSize = 0) {
    used_ = 0;
    const uint64_t scaled = kDocumentDecodeBudgetPerFileByte * fileSize;
    limit_ = scaled > kDocumentDecodeBudget ? scaled : kDocumentDecodeBudget;
  }
  // What a stream that was already charged charged bytes may produce now.
  uint32_t Allowance(uint32_t charged) const {
    const uint64_t left = used_ < limit_ ? limit_ - used_ : 0;
    const uint64_t allowance = left + charged;
    return allowance < kStreamDecodeBudget ? static_cast<uint32_t>(allowance) : kStreamDecodeBudget;
  }
  // A stream charged charged bytes before has produced produced bytes now;
  // returns what it is charged from now on.
  uint32_t Charge(uint32_t charged, uint32_t produced) {
    if (produced <= charged) return charged;
    used_ += produced - charged;
    return produced;
  }
  uint64_t GetUsed() const { return used_; }
  uint64_t GetLimit() const { return limit_; }

 private:
  uint64_t used_ = 0;
  uint64_t limit_ = kDocumentDecodeBudget;
};

}  // namespace vz

#endif
