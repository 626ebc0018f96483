/*
 * Raises the single input to the power N and uses the result to interpolate between two sets of
 * end values; ReadTypeKeys must succeed first, as it sets the output count and the coefficients
 * that Evaluate reads.
 */
#include "engine/page/exponential_function.h"

#include <cmath>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

bool ExponentialFunction::ReadTypeKeys(const PdfObject* object, FunctionLoadContext&) {
  const PdfDictionary* dict = object->GetDict();
  if (!dict) return false;
  const PdfArray* c0 = dict->GetArray("C0");
  const PdfArray* c1 = dict->GetArray("C1");
  int32_t n = c0 ? c0->GetCount() : c1 ? c1->GetCount() : 1;
  if (n < 1 || n > kMaxFunctionValues) return false;
  SetOutputCount(n);
  for (int32_t j = 0; j < n; ++j) {
    // Missing elements are filled one by one, 0 for C0 and 1 for C1: with C0 [0.2 0.4] and C1 [1],
    // the second output runs from 0.4 to 1.
    c0_[j] = c0 && j < c0->GetCount() ? c0->GetNumber(j) : 0.0f;
    c1_[j] = c1 && j < c1->GetCount() ? c1->GetNumber(j) : 1.0f;
  }
  exponent_ = dict->GetNumber("N");
  return true;
}

bool ExponentialFunction::Evaluate(const float* inputs, float* outputs) const {
  float power = static_cast<float>(
      std::pow(static_cast<double>(inputs[0]), static_cast<double>(exponent_)));
  for (int32_t j = 0; j < CountOutputs(); ++j) outputs[j] = c0_[j] + power * (c1_[j] - c0_[j]);
  return true;
}

}  // namespace vz
