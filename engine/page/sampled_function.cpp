/*
 * Evaluates a function from a table of packed samples. Loading checks the table's dimensions
 * against the stream's length before it takes over the data, and evaluation relies on that when it
 * computes bit positions. Each call encodes the inputs to table positions, blends the sample at
 * the lower corner with its next neighbour along each axis, and decodes the result to the output
 * range.
 */
#include "engine/page/sampled_function.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/stream_access.h"

namespace vz {

namespace {

bool IsSupportedBitsPerSample(int32_t bits) {
  switch (bits) {
    case 1: case 2: case 4: case 8: case 12: case 16: case 24: case 32: return true;
    default: return false;
  }
}

// The pair from an array, or the given defaults where the array has none.
void ReadPair(const PdfArray* array, int32_t pair, float lowDefault, float highDefault,
              float* out) {
  if (array && array->GetCount() >= 2 * pair + 2) {
    out[0] = array->GetNumber(2 * pair);
    out[1] = array->GetNumber(2 * pair + 1);
  } else {
    out[0] = lowDefault;
    out[1] = highDefault;
  }
}

}  // namespace

SampledFunction::~SampledFunction() { MemFree(samples_); }

bool SampledFunction::ReadTypeKeys(const PdfObject* object, FunctionLoadContext&) {
  const PdfStream* stream = object->AsStream();
  const PdfDictionary* dict = object->GetDict();
  int32_t m = CountInputs();
  int32_t n = GetRangeCount();
  if (!stream || !dict || n < 1) return false;
  SetOutputCount(n);

  const PdfArray* size = dict->GetArray("Size");
  if (!size || size->GetCount() < m) return false;
  bitsPerSample_ = dict->GetInteger("BitsPerSample");
  if (!IsSupportedBitsPerSample(bitsPerSample_)) return false;
  // 32 bits are handled apart because shifting a 32-bit value by 32 is undefined. For 8 bits the
  // result is 255.
  sampleMax_ = bitsPerSample_ == 32 ? 0xFFFFFFFFu : (1u << bitsPerSample_) - 1;

  StreamAccess access;
  if (!access.LoadAllData(object)) return false;
  uint64_t availableBits = static_cast<uint64_t>(access.GetSize()) * 8;
  // The bits the table takes, stopped as soon as it exceeds the data.
  uint64_t neededBits = static_cast<uint64_t>(n) * static_cast<uint64_t>(bitsPerSample_);
  if (neededBits > availableBits) return false;
  for (int32_t i = 0; i < m; ++i) {
    int32_t count = size->GetInteger(i);
    if (count <= 0) return false;
    size_[i] = static_cast<uint32_t>(count);
    // Dividing the limit keeps the product from overflowing. With 3 outputs of 8 bits and 100
    // bytes of data, 800 / 24 = 33, so a first size of 34 is refused.
    if (size_[i] > availableBits / neededBits) return false;
    neededBits *= size_[i];
  }

  const PdfArray* encode = dict->GetArray("Encode");
  const PdfArray* decode = dict->GetArray("Decode");
  for (int32_t i = 0; i < m; ++i) {
    ReadPair(encode, i, 0, static_cast<float>(size_[i] - 1), &encode_[2 * i]);
  }
  for (int32_t j = 0; j < n; ++j) {
    ReadPair(decode, j, GetRangeMin(j), GetRangeMax(j), &decode_[2 * j]);
  }

  // The buffer is taken over after the other checks have passed; the destructor frees it.
  samples_ = access.DetachData();
  return samples_ != nullptr;
}

bool SampledFunction::Evaluate(const float* inputs, float* outputs) const {
  int32_t m = CountInputs();
  int32_t n = CountOutputs();
  uint64_t sampleBits = static_cast<uint64_t>(n) * static_cast<uint64_t>(bitsPerSample_);
  uint64_t stride[kMaxFunctionValues];
  uint32_t index[kMaxFunctionValues];
  float fraction[kMaxFunctionValues];
  uint64_t offset = 0;
  uint64_t step = 1;
  for (int32_t i = 0; i < m; ++i) {
    float last = static_cast<float>(size_[i] - 1);
    float e = Interpolate(inputs[i], GetDomainMin(i), GetDomainMax(i), encode_[2 * i],
                          encode_[2 * i + 1]);
    // Clipped to the table, NaN to its start, before any integer conversion.
    if (!(e > 0)) e = 0;
    if (e > last) e = last;
    index[i] = static_cast<uint32_t>(e);
    // Above 2^24 the float of the last index can round up, so the integer is bounded again.
    if (index[i] > size_[i] - 1) index[i] = size_[i] - 1;
    fraction[i] = e - static_cast<float>(index[i]);
    // The first input varies fastest: sizes 4 and 3 give strides 1 and 4, and indices (2, 1) give
    // sample 2 + 4 = 6.
    stride[i] = step;
    offset += index[i] * step;
    step *= size_[i];
  }
  for (int32_t j = 0; j < n; ++j) {
    uint64_t position = sampleBits * offset + static_cast<uint64_t>(bitsPerSample_) * j;
    float base = static_cast<float>(GetBits32(samples_, position, bitsPerSample_));
    float value = base;
    for (int32_t i = 0; i < m; ++i) {
      // The last sample on an axis has no neighbour, and reading one would leave the row or the
      // table.
      if (index[i] == size_[i] - 1 || fraction[i] == 0) continue;
      float next = static_cast<float>(
          GetBits32(samples_, position + stride[i] * sampleBits, bitsPerSample_));
      // Each axis adds its own slope from the base corner, so m inputs take at most m + 1 reads
      // per output. Base 10 with neighbours 20 at 0.5 and 30 at 0.25 gives 10 + 5 + 5 = 20.
      value += (next - base) * fraction[i];
    }
    outputs[j] = Interpolate(value, 0, static_cast<float>(sampleMax_), decode_[2 * j],
                             decode_[2 * j + 1]);
  }
  return true;
}

}  // namespace vz
