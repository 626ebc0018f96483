#ifndef VZ_ENGINE_PAGE_PDF_FUNCTION_H
#define VZ_ENGINE_PAGE_PDF_FUNCTION_H

// PDF functions: m input numbers to n output numbers, for tint transforms,
// shading colours and soft-mask transfers. Four kinds: sampled (type 0),
// exponential (2), stitching (3) and the PostScript calculator (4).
//
// A function that does not fit what the engine holds (more than 16 inputs or
// outputs, no outputs, missing or short tables, sample data shorter than its
// Size asks for, sub-functions that refer back to their parent) is refused at
// load, so evaluation never reads outside its tables.

#include <cstdint>

namespace vz {

class PdfObject;

// Callers give input and output arrays of at least this many floats.
constexpr int32_t kMaxFunctionValues = 16;

// Bounds on loading nested (stitching) functions: how deep, and how many
// functions one load may make in all, so that neither a function that refers
// to itself nor a wide tree of shared sub-functions can exhaust the stack or
// the time.
constexpr int32_t kMaxFunctionNesting = 16;
constexpr int32_t kMaxFunctionsPerLoad = 1024;

// Tracks one top-level load through its nested sub-functions.
class FunctionLoadContext {
 public:
  // False when the object is already being loaded further up, or a bound is
  // reached; otherwise the object is entered and must be left again.
  bool Enter(const PdfObject* object);
  void Leave() { --depth_; }

 private:
  const PdfObject* path_[kMaxFunctionNesting] = {};
  int32_t depth_ = 0;
  int32_t made_ = 0;
};

class PdfFunction {
 public:
  enum Type : int32_t { kSampled = 0, kExponential = 2, kStitching = 3, kPostScript = 4 };

  virtual ~PdfFunction() = default;
  PdfFunction(const PdfFunction&) = delete;
  PdfFunction& operator=(const PdfFunction&) = delete;

  // A new function from a stream or dictionary (types 0 and 4 need a stream),
  // or null when it is of another kind, of an unknown type, or refused.
  static PdfFunction* Load(const PdfObject* object);
  // The same within a load already under way (for sub-functions).
  static PdfFunction* Load(const PdfObject* object, FunctionLoadContext& context);

  // Clips the inputs in place to the Domain (NaN to its low end), evaluates,
  // and clips the outputs to the Range where there is one. The output count
  // becomes n. False, with the outputs untouched, when the input count is not
  // m; false with all n outputs 0 when the evaluation fails.
  bool Call(float* inputs, int32_t inputCount, float* outputs, int32_t& outputCount) const;

  Type GetType() const { return type_; }
  int32_t CountInputs() const { return inputCount_; }
  int32_t CountOutputs() const { return outputCount_; }
  float GetDomainMin(int32_t i) const { return domain_[2 * i]; }
  float GetDomainMax(int32_t i) const { return domain_[2 * i + 1]; }
  bool HasRange() const { return rangeCount_ > 0; }
  float GetRangeMin(int32_t j) const { return range_[2 * j]; }
  float GetRangeMax(int32_t j) const { return range_[2 * j + 1]; }

 protected:
  explicit PdfFunction(Type type) : type_(type) {}

  // Reads the kind's own keys (object: the stream or dictionary); sets the
  // output count when the kind decides it. False refuses the function.
  virtual bool ReadTypeKeys(const PdfObject* object, FunctionLoadContext& context) = 0;
  // Outputs from inputs already clipped to the Domain; false when no outputs
  // could be computed.
  virtual bool Evaluate(const float* inputs, float* outputs) const = 0;

  void SetOutputCount(int32_t n) { outputCount_ = n; }
  int32_t GetRangeCount() const { return rangeCount_; }

 private:
  // Domain, Range, then the kind's keys; false refuses the function.
  bool Init(const PdfObject* object, FunctionLoadContext& context);

  Type type_;
  int32_t inputCount_ = 0;
  int32_t outputCount_ = 0;
  int32_t rangeCount_ = 0;  // Range pairs read (0: no Range)
  float domain_[2 * kMaxFunctionValues] = {};
  float range_[2 * kMaxFunctionValues] = {};
};

// (x - xmin) * (ymax - ymin) / (xmax - xmin) + ymin; an empty interval
// (xmax == xmin) gives ymin.
float Interpolate(float x, float xmin, float xmax, float ymin, float ymax);

// count (0..32) bits from bit position on, most significant bit of each byte
// first. The caller keeps them inside the data.
uint32_t GetBits32(const uint8_t* data, uint64_t bitPosition, int32_t count);

}  // namespace vz

#endif
