#ifndef VZ_ENGINE_PAGE_SAMPLED_FUNCTION_H
#define VZ_ENGINE_PAGE_SAMPLED_FUNCTION_H

// Type 0: a table of samples over the inputs, read straight from the decoded
// stream data and interpolated linearly along each axis.

#include <cstdint>

#include "engine/page/pdf_function.h"

namespace vz {

class SampledFunction : public PdfFunction {
 public:
  SampledFunction() : PdfFunction(kSampled) {}
  ~SampledFunction() override;

 protected:
  // Needs a stream, a Range, a Size of m counts of at least 1, a supported
  // BitsPerSample and at least as much data as the samples take.
  bool ReadTypeKeys(const PdfObject* object, FunctionLoadContext& context) override;
  bool Evaluate(const float* inputs, float* outputs) const override;

 private:
  float encode_[2 * kMaxFunctionValues] = {};
  float decode_[2 * kMaxFunctionValues] = {};
  uint32_t size_[kMaxFunctionValues] = {};
  int32_t bitsPerSample_ = 0;
  uint32_t sampleMax_ = 0;  // 2^BitsPerSample - 1
  uint8_t* samples_ = nullptr;
};

}  // namespace vz

#endif
