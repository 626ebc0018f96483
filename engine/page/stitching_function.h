#ifndef VZ_ENGINE_PAGE_STITCHING_FUNCTION_H
#define VZ_ENGINE_PAGE_STITCHING_FUNCTION_H

// Type 3: one input split at the Bounds into intervals, each mapped by its
// Encode pair onto a sub-function of its own.

#include <cstdint>

#include "engine/page/pdf_function.h"

namespace vz {

class StitchingFunction : public PdfFunction {
 public:
  StitchingFunction() : PdfFunction(kStitching) {}
  ~StitchingFunction() override;

  int32_t CountSubFunctions() const { return count_; }

 protected:
  // Needs one input and k >= 1 sub-functions of one input each, all loaded,
  // and k - 1 Bounds; missing Encode pairs map each interval onto 0..1.
  bool ReadTypeKeys(const PdfObject* object, FunctionLoadContext& context) override;
  // A value equal to a bound belongs to the interval above it.
  bool Evaluate(const float* inputs, float* outputs) const override;

 private:
  int32_t count_ = 0;
  PdfFunction** functions_ = nullptr;  // owned, each owned
  float* bounds_ = nullptr;            // k + 1: Domain min, the Bounds, Domain max
  float* encode_ = nullptr;            // k pairs
};

}  // namespace vz

#endif
