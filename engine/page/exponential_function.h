#ifndef VZ_ENGINE_PAGE_EXPONENTIAL_FUNCTION_H
#define VZ_ENGINE_PAGE_EXPONENTIAL_FUNCTION_H

// Type 2: C0 + x^N * (C1 - C0) for each output.

#include <cstdint>

#include "engine/page/pdf_function.h"

namespace vz {

class ExponentialFunction : public PdfFunction {
 public:
  ExponentialFunction() : PdfFunction(kExponential) {}

 protected:
  // n is the length of C0, else of C1, else 1.
  bool ReadTypeKeys(const PdfObject* object, FunctionLoadContext& context) override;
  // Only the first input is used (the type has one).
  bool Evaluate(const float* inputs, float* outputs) const override;

 private:
  float exponent_ = 0;
  float c0_[kMaxFunctionValues] = {};
  float c1_[kMaxFunctionValues] = {};
};

}  // namespace vz

#endif
