/*
 * Picks the interval an input falls in, rescales the input to that interval's Encode pair and
 * passes it to the matching sub-function. ReadTypeKeys builds the three arrays that Evaluate
 * reads, so it must have succeeded first. A failed read just returns, and the destructor frees
 * what was built.
 */
#include "engine/page/stitching_function.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

StitchingFunction::~StitchingFunction() {
  for (int32_t i = 0; i < count_; ++i) Delete(functions_[i]);
  MemFree(functions_);
  MemFree(bounds_);
  MemFree(encode_);
}

bool StitchingFunction::ReadTypeKeys(const PdfObject* object, FunctionLoadContext& context) {
  const PdfDictionary* dict = object->GetDict();
  if (!dict || CountInputs() != 1) return false;
  const PdfArray* functions = dict->GetArray("Functions");
  if (!functions || functions->GetCount() < 1) return false;
  int32_t k = functions->GetCount();
  const PdfArray* bounds = dict->GetArray("Bounds");
  if (k > 1 && (!bounds || bounds->GetCount() < k - 1)) return false;

  functions_ = static_cast<PdfFunction**>(MemAllocArray(static_cast<size_t>(k), sizeof(PdfFunction*)));
  bounds_ = static_cast<float*>(MemAllocArray(static_cast<size_t>(k) + 1, sizeof(float)));
  encode_ = static_cast<float*>(MemAllocArray(static_cast<size_t>(k), 2 * sizeof(float)));
  if (!functions_ || !bounds_ || !encode_) return false;
  for (int32_t i = 0; i < k; ++i) {
    PdfFunction* sub = PdfFunction::Load(functions->GetElement(i), context);
    if (!sub) return false;
    // Counted before the input check, so the destructor also deletes a sub-function that is
    // rejected here.
    functions_[count_++] = sub;
    if (sub->CountInputs() != 1) return false;
  }
  SetOutputCount(functions_[0]->CountOutputs());

  bounds_[0] = GetDomainMin(0);
  for (int32_t i = 1; i < k; ++i) bounds_[i] = bounds->GetNumber(i - 1);
  bounds_[k] = GetDomainMax(0);
  const PdfArray* encode = dict->GetArray("Encode");
  // An Encode shorter than 2k is ignored as a whole; i % 2 then gives every interval the pair 0,
  // 1.
  bool haveEncode = encode && encode->GetCount() >= 2 * k;
  for (int32_t i = 0; i < 2 * k; ++i) {
    encode_[i] = haveEncode ? encode->GetNumber(i) : static_cast<float>(i % 2);
  }
  return true;
}

bool StitchingFunction::Evaluate(const float* inputs, float* outputs) const {
  float x = inputs[0];
  // The search stops at the last interval, so an x at the Domain maximum stays in it. With bounds
  // 0, 0.5, 1 and default Encode, x = 0.75 gives i = 1 and maps to 0.5.
  int32_t i = 0;
  while (i < count_ - 1 && x >= bounds_[i + 1]) ++i;
  float mapped = Interpolate(x, bounds_[i], bounds_[i + 1], encode_[2 * i], encode_[2 * i + 1]);
  // A sub-function with fewer outputs leaves the rest 0.
  for (int32_t j = 0; j < CountOutputs(); ++j) outputs[j] = 0;
  int32_t written = 0;
  return functions_[i]->Call(&mapped, 1, outputs, written);
}

}  // namespace vz
