/*
 * Loads PDF functions and evaluates them. Load picks the class by FunctionType, enters the object
 * in the context, and lets Init read Domain and Range before the kind's own keys. Call wraps the
 * kind's Evaluate, clipping inputs before it and outputs after it. The context is handed on to the
 * kind's reader, so that its bounds can cover nested loads as well.
 */
#include "engine/page/pdf_function.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/exponential_function.h"
#include "engine/page/postscript_function.h"
#include "engine/page/sampled_function.h"
#include "engine/page/stitching_function.h"

namespace vz {

namespace {

// NaN goes to the low end, so that no NaN leaves a clip.
float Clip(float value, float low, float high) {
  // Written as a negated test because comparisons with NaN are false.
  if (!(value >= low)) value = low;
  if (value > high) value = high;
  return value;
}

PdfFunction* MakeFunction(int32_t type, bool isStream) {
  switch (type) {
    case PdfFunction::kSampled: return isStream ? New<SampledFunction>() : nullptr;
    case PdfFunction::kExponential: return New<ExponentialFunction>();
    case PdfFunction::kStitching: return New<StitchingFunction>();
    case PdfFunction::kPostScript: return isStream ? New<PostScriptFunction>() : nullptr;
    default: return nullptr;
  }
}

}  // namespace

bool FunctionLoadContext::Enter(const PdfObject* object) {
  if (depth_ >= kMaxFunctionNesting || made_ >= kMaxFunctionsPerLoad) return false;
  // Only the objects still being loaded are compared, so a sub-function may be used twice side by
  // side but not inside itself.
  for (int32_t i = 0; i < depth_; ++i) {
    if (path_[i] == object) return false;
  }
  path_[depth_++] = object;
  // Leave does not take this back: it counts all functions made in the load, not the current
  // depth.
  ++made_;
  return true;
}

PdfFunction* PdfFunction::Load(const PdfObject* object) {
  FunctionLoadContext context;
  return Load(object, context);
}

PdfFunction* PdfFunction::Load(const PdfObject* object, FunctionLoadContext& context) {
  const PdfObject* direct = object ? object->GetDirect() : nullptr;
  const PdfDictionary* dict = direct ? direct->GetDict() : nullptr;
  if (!dict) return nullptr;
  OwnedNew<PdfFunction> function(MakeFunction(dict->GetInteger("FunctionType"), direct->IsStream()));
  // Enter records nothing when it refuses, so Leave is due only after it succeeds.
  if (!function || !context.Enter(direct)) return nullptr;
  bool loaded = function->Init(direct, context);
  context.Leave();
  return loaded ? function.Release() : nullptr;
}

bool PdfFunction::Init(const PdfObject* object, FunctionLoadContext& context) {
  const PdfDictionary* dict = object->GetDict();
  const PdfArray* domain = dict->GetArray("Domain");
  // Values come in pairs, and an odd one at the end is dropped: 5 numbers give 2 inputs.
  int32_t m = domain ? domain->GetCount() / 2 : 0;
  if (m < 1 || m > kMaxFunctionValues) return false;
  inputCount_ = m;
  for (int32_t i = 0; i < 2 * m; ++i) domain_[i] = domain->GetNumber(i);
  if (const PdfArray* range = dict->GetArray("Range")) {
    int32_t n = range->GetCount() / 2;
    if (n > kMaxFunctionValues) return false;
    rangeCount_ = n;
    // A first value for the output count; the kind's keys may replace it, which is why the count
    // is checked last.
    outputCount_ = n;
    for (int32_t j = 0; j < 2 * n; ++j) range_[j] = range->GetNumber(j);
  }
  if (!ReadTypeKeys(object, context)) return false;
  return outputCount_ >= 1 && outputCount_ <= kMaxFunctionValues;
}

bool PdfFunction::Call(float* inputs, int32_t inputCount, float* outputs,
                       int32_t& outputCount) const {
  if (inputCount != inputCount_ || inputCount_ < 1) return false;
  outputCount = outputCount_;
  for (int32_t i = 0; i < inputCount_; ++i) {
    inputs[i] = Clip(inputs[i], domain_[2 * i], domain_[2 * i + 1]);
  }
  if (!Evaluate(inputs, outputs)) {
    for (int32_t j = 0; j < outputCount_; ++j) outputs[j] = 0;
    return false;
  }
  for (int32_t j = 0; j < outputCount_; ++j) {
    // Zeroed before clipping, so a NaN under a Range of 1 to 2 ends as 1.
    if (outputs[j] != outputs[j]) outputs[j] = 0;  // NaN
    if (j < rangeCount_) outputs[j] = Clip(outputs[j], range_[2 * j], range_[2 * j + 1]);
  }
  return true;
}

float Interpolate(float x, float xmin, float xmax, float ymin, float ymax) {
  if (xmax == xmin) return ymin;
  return (x - xmin) * (ymax - ymin) / (xmax - xmin) + ymin;
}

uint32_t GetBits32(const uint8_t* data, uint64_t bitPosition, int32_t count) {
  if (count <= 0) return 0;
  const uint8_t* at = data + bitPosition / 8;
  int32_t skip = static_cast<int32_t>(bitPosition % 8);
  // Position 6 with count 4 spans 2 bytes; the 16 bits read are shifted right by 16 - 6 - 4 = 6
  // and masked with 15. The worst case, skip 7 with count 32, needs 5 bytes, hence the 64-bit
  // accumulator.
  int32_t bytes = (skip + count + 7) / 8;  // at most 5
  uint64_t bits = 0;
  for (int32_t i = 0; i < bytes; ++i) bits = bits << 8 | at[i];
  bits >>= bytes * 8 - skip - count;
  return static_cast<uint32_t>(count >= 32 ? bits : bits & ((1ull << count) - 1));
}

}  // namespace vz
