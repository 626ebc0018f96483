// PDF functions: loading and refusing, clipping, the four kinds, and the
// calculator's programs on the edges of its stack and its integers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/number_text.h"
#include "engine/page/calculator.h"
#include "engine/page/pdf_function.h"
#include "engine/page/stitching_function.h"
#include "tests/page/page_test_support.h"

namespace vz_test {
namespace {

using vz::PdfFunction;

// Functions come from the engine's allocator, so they go back through vz::Delete and not through
// plain delete.
struct FunctionDeleter {
  void operator()(PdfFunction* f) const { vz::Delete(f); }
};
using FunctionPtr = std::unique_ptr<PdfFunction, FunctionDeleter>;

// The data may hold zero bytes, so it travels as a std::string with its length and not as a C
// string.
std::string StreamObject(int num, const std::string& entries, const std::string& data) {
  return ObjectText(num, StreamBody(entries, data));
}

// Makes a function that is only a dictionary; kinds 2 and 3 load from it, while 0 and 4 need a
// stream.
std::string DictObject(int num, const std::string& entries) {
  return ObjectText(num, "<< " + entries + " >>");
}

// Objects from text; the function is object 1.
struct Loaded {
  explicit Loaded(const std::string& text) : objects(text) {
    // Load returns null for a function it refuses, so an empty pointer is how the tests see a
    // refusal.
    function.reset(PdfFunction::Load(objects.Holder()->GetIndirectObject(1)));
  }
  // The order of these members matters: they are destroyed in reverse, so the function goes while
  // the objects it was loaded from still exist.
  TextObjects objects;
  FunctionPtr function;
};

// Returns the outputs of one call, or an empty vector if the call fails. The inputs are taken by
// value because Call writes the clipped numbers back into the array it is given.
std::vector<float> Evaluate(const PdfFunction& function, std::vector<float> inputs) {
  float out[vz::kMaxFunctionValues];
  int32_t count = -1;
  // Padding with zeros lets a test pass fewer numbers than the function has inputs without Call
  // reading past the end.
  inputs.resize(vz::kMaxFunctionValues);
  if (!function.Call(inputs.data(), function.CountInputs(), out, count)) return {};
  return std::vector<float>(out, out + count);
}

// Compares lengths first, so a failed evaluation, which is an empty vector, shows up as a size
// mismatch. The ASSERT leaves only this helper; the calling test goes on to its next case.
void ExpectValues(const std::vector<float>& expected, const std::vector<float>& actual,
                  const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    // The tolerance is absolute up to 1 and relative above it: 0.0001 for an expected 0.5, about
    // 0.1 for 1024. Large calculator results could not meet a fixed 0.0001 in float.
    EXPECT_NEAR(expected[i], actual[i], 1e-4 * std::max(1.0f, std::fabs(expected[i])))
        << what << " output " << i;
  }
}

TEST(PdfFunctionTest, CallClipsInputsInPlaceAndChecksTheInputCount) {
  Loaded one(DictObject(1, "/FunctionType 2 /Domain [0 2] /C0 [0] /C1 [1] /N 1"));
  ASSERT_TRUE(one.function);
  float inputs[vz::kMaxFunctionValues] = {3};
  // The -7 here and the -1 in count are markers: they must survive a call refused for its input
  // count.
  float out[vz::kMaxFunctionValues] = {-7};
  int32_t count = -1;
  EXPECT_FALSE(one.function->Call(inputs, 2, out, count));  // wrong input count
  EXPECT_EQ(-1, count);
  EXPECT_EQ(-7, out[0]);
  ASSERT_TRUE(one.function->Call(inputs, 1, out, count));
  EXPECT_EQ(2, inputs[0]);  // the caller's array holds the clipped value
  EXPECT_EQ(1, count);
  // With N 1 the output is 0 + 2 * (1 - 0) = 2, computed from the clipped input and not from the 3
  // passed in.
  EXPECT_EQ(2, out[0]);
  // Ordinary comparisons with NaN are false, so clipping has to treat it separately; here it ends
  // up as 0, the low end of the Domain.
  inputs[0] = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(one.function->Call(inputs, 1, out, count));
  EXPECT_EQ(0, inputs[0]);
  EXPECT_EQ(0, out[0]);
}

TEST(PdfFunctionTest, LoadRefusesWhatDoesNotFit) {
  std::string seventeen = "[";
  // Builds seventeen pairs, 34 numbers in all, used once as a Domain and once as a Range.
  for (int i = 0; i < 17; ++i) seventeen += "0 1 ";
  seventeen += "]";
  // Some refusals rest on arithmetic. One byte short: 3 samples of 2 outputs at 8 bits need 6
  // bytes, and 5 are given. Far beyond the data: three sizes of 2000000000 multiply to 8e27
  // samples, more than 64 bits can count, so a wrapped product must not pass for a small table.
  // The last two cases contain themselves, directly or through object 2, and loading must end
  // rather than recurse for ever.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"unknown type", DictObject(1, "/FunctionType 1 /Domain [0 1]")},
      {"sampled as a dictionary", DictObject(1, "/FunctionType 0 /Domain [0 1] /Range [0 1]")},
      {"calculator as a dictionary",
       DictObject(1, "/FunctionType 4 /Domain [0 1] /Range [0 1]")},
      {"no Domain", DictObject(1, "/FunctionType 2 /C0 [0] /C1 [1] /N 1")},
      {"Domain of one number", DictObject(1, "/FunctionType 2 /Domain [0] /N 1")},
      {"17 inputs", DictObject(1, "/FunctionType 2 /N 1 /Domain " + seventeen)},
      {"17 Range pairs", DictObject(1, "/FunctionType 2 /N 1 /Domain [0 1] /Range " + seventeen)},
      {"17 outputs from C0",
       DictObject(1, "/FunctionType 2 /N 1 /Domain [0 1] /C0 [0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0]")},
      {"not a dictionary", "1 0 obj\n[0 1]\nendobj\n"},
      {"sampled without Range",
       StreamObject(1, "/FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8", "ab")},
      {"sampled Size 0",
       StreamObject(1, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [0] /BitsPerSample 8",
                    "ab")},
      {"sampled Size -3",
       StreamObject(1, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [-3] /BitsPerSample 8",
                    "ab")},
      {"sampled Size shorter than the inputs",
       StreamObject(1,
                    "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
                    "abcd")},
      {"sampled BitsPerSample 7",
       StreamObject(1, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 7",
                    "ab")},
      {"sampled data one byte short",
       StreamObject(1,
                    "/FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /Size [3] /BitsPerSample 8",
                    "abcde")},
      {"sampled Size far beyond the data",
       StreamObject(1,
                    "/FunctionType 0 /Domain [0 1 0 1 0 1] /Range [0 1] "
                    "/Size [2000000000 2000000000 2000000000] /BitsPerSample 32",
                    "abcd")},
      {"calculator without Range", StreamObject(1, "/FunctionType 4 /Domain [0 1]", "{ }")},
      {"calculator not starting with a brace",
       StreamObject(1, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "1 { }")},
      {"calculator without its closing brace",
       StreamObject(1, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 { 2 }")},
      {"calculator nested too deep",
       StreamObject(1, "/FunctionType 4 /Domain [0 1] /Range [0 1]",
                    std::string(66, '{') + std::string(66, '}'))},
      {"stitching without Functions", DictObject(1, "/FunctionType 3 /Domain [0 1]")},
      {"stitching with two inputs",
       DictObject(1, "/FunctionType 3 /Domain [0 1 0 1] /Functions [2 0 R] /Encode [0 1]") +
           DictObject(2, "/FunctionType 2 /Domain [0 1] /N 1")},
      {"stitching without Bounds",
       DictObject(1, "/FunctionType 3 /Domain [0 1] /Functions [2 0 R 2 0 R] /Encode [0 1 0 1]") +
           DictObject(2, "/FunctionType 2 /Domain [0 1] /N 1")},
      {"stitching with a sub-function that fails",
       DictObject(1, "/FunctionType 3 /Domain [0 1] /Functions [2 0 R 3 0 R] /Bounds [0.5]") +
           DictObject(2, "/FunctionType 2 /Domain [0 1] /N 1") +
           DictObject(3, "/FunctionType 7 /Domain [0 1]")},
      {"stitching that contains itself",
       DictObject(1, "/FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Encode [0 1]")},
      {"stitching functions that contain each other",
       DictObject(1, "/FunctionType 3 /Domain [0 1] /Functions [2 0 R] /Encode [0 1]") +
           DictObject(2, "/FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Encode [0 1]")},
  };
  for (const auto& c : cases) {
    Loaded loaded(c.text);
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    EXPECT_FALSE(loaded.function) << c.what;
  }
}

// Every level shares the next one four times: 4^12 loads if nothing stopped it.
TEST(PdfFunctionTest, ATreeOfSharedSubFunctionsIsRefusedQuickly) {
  std::string text;
  const int levels = 12;
  // Objects 1 to 11 each name the next object four times, and object 12 is the plain leaf. Nothing
  // here contains itself, so a check for cycles alone would not stop the repeated loading.
  for (int i = 1; i < levels; ++i) {
    std::string next = std::to_string(i + 1) + " 0 R ";
    // Encode is left out on purpose: it is optional, so its absence is not what gets the tree
    // refused.
    text += DictObject(i, "/FunctionType 3 /Domain [0 1] /Functions [" + next + next + next +
                              next + "] /Bounds [0.25 0.5 0.75]");
  }
  text += DictObject(levels, "/FunctionType 2 /Domain [0 1] /N 1");
  Loaded loaded(text);
  // Every single function in the tree is well formed; the refusal is for the amount of loading it
  // asks for.
  EXPECT_FALSE(loaded.function);
}

TEST(PdfFunctionTest, ExponentialFunctions) {
  // The output is C0 + x^N * (C1 - C0), then clipped to Range. With C0 1, C1 0, N 2 and x 0.5 that
  // is 1 - 0.25 = 0.75. A Range with fewer pairs than outputs clips just the outputs it covers:
  // 0.9 becomes 0.3 in the first and stays 0.9 in the second. The last case takes the square root
  // of -1.
  const struct {
    const char* entries;
    float x;
    std::vector<float> out;
  } cases[] = {
      {"/Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1", 0.5f, {0.5f, 0.5f, 0.5f}},
      {"/Domain [0 1] /N 1", 0.5f, {0.5f}},  // without C0: one output, C1 1
      {"/Domain [0 1] /C0 [1] /C1 [0] /N 2", 0.5f, {0.75f}},
      {"/Domain [0 1] /C1 [0.2 0.4] /N 1", 1, {0.2f, 0.4f}},  // n from C1 without C0
      {"/Domain [0 1] /C0 [0] /C1 [1] /N 1 /Range [0 0.3]", 0.9f, {0.3f}},
      {"/Domain [0 1] /C0 [0 0] /C1 [1 1] /N 1 /Range [0 0.3]", 0.9f, {0.3f, 0.9f}},
      {"/Domain [-1 1] /C0 [0] /C1 [1] /N 0.5", -1, {0}},  // NaN power gives 0
  };
  for (const auto& c : cases) {
    Loaded loaded(DictObject(1, std::string("/FunctionType 2 ") + c.entries));
    ASSERT_TRUE(loaded.function) << c.entries;
    ExpectValues(c.out, Evaluate(*loaded.function, {c.x}), c.entries);
  }
}

TEST(PdfFunctionTest, StitchingPicksTheIntervalAndMapsItByEncode) {
  // The bound 0.5 splits the Domain in two, and Encode stretches each half onto 0 to 1 before its
  // sub-function is called. The second function starts at 10, so a result tells which one was
  // picked.
  Loaded loaded(
      DictObject(1, "/FunctionType 3 /Domain [0 1] /Functions [2 0 R 3 0 R] /Bounds [0.5] "
                    "/Encode [0 1 0 1]") +
      DictObject(2, "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1") +
      DictObject(3, "/FunctionType 2 /Domain [0 1] /C0 [10] /C1 [20] /N 1"));
  ASSERT_TRUE(loaded.function);
  // 0.25 lies halfway through the first interval, is mapped to 0.5, and function 2 returns it
  // unchanged.
  ExpectValues({0.5f}, Evaluate(*loaded.function, {0.25f}), "first half");
  ExpectValues({10}, Evaluate(*loaded.function, {0.5f}), "a bound belongs to the next");
  // 0.75 is also mapped to 0.5, and function 3 gives 10 + 0.5 * 10 = 15.
  ExpectValues({15}, Evaluate(*loaded.function, {0.75f}), "second half");
  ExpectValues({20}, Evaluate(*loaded.function, {2}), "clipped to the Domain");

  // Empty intervals and missing Encode pairs (each interval onto 0..1).
  Loaded flat(DictObject(1, "/FunctionType 3 /Domain [0 1] /Functions [2 0 R 2 0 R] "
                            "/Bounds [1]") +
              DictObject(2, "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1"));
  ASSERT_TRUE(flat.function);
  // The bound 1 equals the end of the Domain, so the second interval runs from 1 to 1. The input 1
  // belongs to it, and mapping over zero width must give the low end of Encode instead of dividing
  // by zero.
  ExpectValues({0}, Evaluate(*flat.function, {1}), "empty interval gives its low end");
  ExpectValues({0.5f}, Evaluate(*flat.function, {0.5f}), "default Encode");
}

TEST(PdfFunctionTest, SampledFunctions) {
  // Samples are packed from the high bit down and divided by their largest value. The bytes 0f 50
  // at 4 bits give 0, 15 and 5, so 0, 1 and 0.333. With Encode [2 0] the input 0 selects sample 2,
  // ff, which Decode turns into 10. For two inputs at 0.5 the result is (0 + 25.5 + 51) / 255 =
  // 0.3. With Encode [-5 9] the input 0.1 maps to -3.6, which is clipped to sample 0.
  const struct {
    const char* what;
    const char* entries;
    std::string data;
    std::vector<float> in;
    std::vector<float> out;
  } cases[] = {
      {"two 8-bit samples", "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
       std::string("\x00\xff", 2), {0.25f}, {0.25f}},
      {"the last sample", "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
       std::string("\x00\xff", 2), {1}, {1}},
      {"three outputs of 4 bits", "/Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] /BitsPerSample 4",
       std::string("\x0f\x50\xff", 3), {0}, {0, 1, 0.3333333f}},
      {"12-bit samples across bytes", "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 12",
       std::string("\x80\x0f\xff", 3), {0.5f}, {(2048.0f + 4095.0f) / 2 / 4095.0f}},
      {"32-bit samples", "/Domain [0 1] /Range [0 1] /Size [1] /BitsPerSample 32",
       std::string("\xff\xff\xff\xff", 4), {0.3f}, {1}},
      {"Decode and Encode given",
       "/Domain [0 1] /Range [0 10] /Size [3] /BitsPerSample 8 /Encode [2 0] /Decode [0 10]",
       std::string("\x00\x80\xff", 3), {0}, {10}},
      {"two inputs: the corrections add per axis",
       "/Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8",
       std::string("\x00\x33\x66\x99", 4), {0.5f, 0.5f}, {(0 + 0.5f * 0x33 + 0.5f * 0x66) / 255}},
      {"an Encode beyond the table is clipped to it",
       "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Encode [-5 9]",
       std::string("\x00\xff", 2), {0.1f}, {0}},
  };
  for (const auto& c : cases) {
    Loaded loaded(StreamObject(1, std::string("/FunctionType 0 ") + c.entries, c.data));
    ASSERT_TRUE(loaded.function) << c.what;
    ExpectValues(c.out, Evaluate(*loaded.function, c.in), c.what);
  }
}

TEST(PdfFunctionTest, GetBits32AndInterpolate) {
  const uint8_t data[] = {0xA5, 0x3C, 0xFF, 0x00, 0x81};
  EXPECT_EQ(0xAu, vz::GetBits32(data, 0, 4));
  // Bits count from the top of the first byte, so bits 4 to 11 are the low half of A5 and the high
  // half of 3C: 53.
  EXPECT_EQ(0x53u, vz::GetBits32(data, 4, 8));
  EXPECT_EQ(0xA53CFF00u, vz::GetBits32(data, 0, 32));
  // A 32-bit read that starts inside a byte touches five bytes, so the last four bits come from
  // 81.
  EXPECT_EQ(0x53CFF008u, vz::GetBits32(data, 4, 32));
  // Bit 39 is the last bit of the five bytes; the read must not need a byte beyond them.
  EXPECT_EQ(1u, vz::GetBits32(data, 39, 1));
  // A width of zero gives 0.
  EXPECT_EQ(0u, vz::GetBits32(data, 3, 0));
  EXPECT_EQ(5, vz::Interpolate(0.5f, 0, 1, 0, 10));
  EXPECT_EQ(3, vz::Interpolate(7, 2, 2, 3, 9));  // empty interval: the low end
}

// Runs a calculator program on the inputs; n outputs with a wide Range.
std::vector<float> Calculate(const std::string& program, std::vector<float> inputs,
                             int outputs, bool* loaded = nullptr) {
  std::string domain, range;
  // One Domain pair per input sets the function's input count. Inputs beyond 10000 either way
  // would be clipped before the program sees them.
  for (size_t i = 0; i < inputs.size(); ++i) domain += "-10000 10000 ";
  // One Range pair per output sets how many values are taken from the stack. The limits are those
  // of a 32-bit integer, so the integer edge cases come through unclipped.
  for (int j = 0; j < outputs; ++j) range += "-2147483648 2147483647 ";
  Loaded function(StreamObject(
      1, "/FunctionType 4 /Domain [" + domain + "] /Range [" + range + "]", program));
  // Written before the early return, so a caller can tell a program that was refused from one that
  // ran and failed; both return an empty vector.
  if (loaded) *loaded = function.function != nullptr;
  if (!function.function) return {};
  return Evaluate(*function.function, inputs);
}

TEST(CalculatorTest, Programs) {
  // A float cannot hold 2147483647; it rounds up to 2147483648, so that is what an INT32_MAX
  // result looks like here.
  const float kIntMax = 2147483648.0f;  // INT32_MAX as a float
  // Outputs are listed from the bottom of the stack to the top, and extra values below them are
  // ignored: the ifelse case leaves 4 and 3 and returns 3. Most programs begin with pop to drop an
  // input that is there only because a Domain is required. Division by zero gives infinity, which
  // becomes INT32_MAX as an integer: a roll by 2147483647 over 3 values is a roll by 1, and
  // 2147483647 idiv 3 is 715827882.
  const struct {
    const char* program;
    std::vector<float> in;
    std::vector<float> out;
  } cases[] = {
      {"{ 2 copy gt { exch } if pop }", {3, 5}, {3}},
      {"{ 2 copy gt { exch } if pop }", {5, 3}, {3}},
      {"{ pop 1 2 3 3 1 roll }", {0}, {3, 1, 2}},
      {"{ pop 1 2 3 3 -1 roll }", {0}, {2, 3, 1}},
      {"{ pop 1 2 3 3 4 roll }", {0}, {3, 1, 2}},    // j mod n
      {"{ pop 1 2 3 3 -4 roll }", {0}, {2, 3, 1}},
      {"{ pop 1 2 3 3 1000000 roll }", {0}, {3, 1, 2}},
      {"{ pop 1 2 3 3 1 0 div roll }", {0}, {3, 1, 2}},  // INT32_MAX steps
      {"{ pop 1 2 10 1 roll }", {0}, {2, 1}},        // the count is lowered to the stack
      {"{ pop 1 2 0 1 roll }", {0}, {1, 2}},
      {"{ pop 0 1 atan }", {0}, {0}},
      {"{ pop -1 0 atan }", {0}, {270}},
      {"{ pop 90 sin 180 cos }", {0}, {1, -1}},
      {"{ pop 2 10 exp 100 log 1 ln }", {0}, {1024, 2, 0}},
      {"{ pop pop pop 5 add }", {0}, {5}},           // an empty stack pops 0
      {"{ pop 1 2 5 copy }", {0}, {1, 2, 1, 2}},     // copy bounded by the stack
      {"{ pop 1 -3 copy }", {0}, {1}},
      {"{ pop 7 8 1 index 5 index }", {0}, {7, 8, 7, 0}},  // index below the bottom gives 0
      {"{ pop 7 -1 index }", {0}, {7, 0}},
      {"{ pop 7 0 idiv 7 0 mod }", {0}, {0, 0}},
      {"{ pop -7 2 idiv -7 2 mod }", {0}, {-3, -1}},
      {"{ pop -2147483648 -1 idiv -2147483648 -1 mod }", {0}, {kIntMax, 0}},
      {"{ pop 1 31 bitshift 1 32 bitshift }", {0}, {-kIntMax, 0}},
      {"{ pop -8 -1 bitshift -8 -40 bitshift 8 -2147483648 bitshift }", {0}, {-4, -1, 0}},
      {"{ pop 1 0 div cvi -1 0 div cvi 0 0 div cvi }", {0}, {kIntMax, -kIntMax, 0}},
      {"{ pop 0 0 div 1 and 1 0 div 3 idiv }", {0}, {0, 715827882.0f}},
      {"{ pop 0 0 div { 5 } if 9 }", {0}, {9}},      // a NaN condition is false
      {"{ pop 2.5 round -2.5 round 2.7 truncate -2.7 cvi }", {0}, {3, -3, 2, -2}},
      {"{ pop 6 3 and 6 3 or 6 3 xor 0 not 3 not }", {0}, {2, 7, 5, 1, 0}},
      {"{ pop 1 2 eq 2 2 ge 1 2 gt true false }", {0}, {0, 1, 0, 1, 0}},
      {"{ 0.5 gt { 1 } { 2 } ifelse }", {0.7f}, {1}},
      {"{ 0.5 gt { 1 } { 2 } ifelse }", {0.2f}, {2}},
      {"{ { 1 } { 2 } 3 ifelse 5 }", {4}, {3}},      // ifelse without its procedures ends here
      {"{ pop 1 { { 3 } } if 4 }", {0}, {4}},        // the inner procedure stays data
      {"{ pop 2.5 cvr -3 abs 4 neg 2.2 ceiling 2.8 floor 16 sqrt }", {0}, {2.5f, 3, -4, 3, 2, 4}},
      {"{ dup mul } trailing text", {3}, {9}},
  };
  for (const auto& c : cases) {
    // The expected length decides the output count, so a program that leaves too few values fails
    // the call and is reported as a size mismatch.
    std::vector<float> actual = Calculate(c.program, c.in, static_cast<int>(c.out.size()));
    ExpectValues(c.out, actual, c.program);
  }
}

TEST(CalculatorTest, UnknownNamesAreNumbersAndShortResultsFail) {
  // The expected value comes from ParseFloat itself, so the test fixes that the name goes through
  // the number parser and not which number results.
  ExpectValues({vz::ParseFloat("7up")}, Calculate("{ pop 7up }", {0}, 1), "unknown name");

  // Fewer values than outputs: the call fails with defined zero outputs.
  Loaded loaded(StreamObject(1, "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1]", "{ pop 1 }"));
  ASSERT_TRUE(loaded.function);
  float inputs[vz::kMaxFunctionValues] = {0.5f};
  // The markers must be overwritten: the program leaves one value for two outputs, and even the
  // value it did leave is not handed out.
  float out[vz::kMaxFunctionValues] = {-9, -9};
  int32_t count = 0;
  EXPECT_FALSE(loaded.function->Call(inputs, 1, out, count));
  EXPECT_EQ(0, out[0]);
  EXPECT_EQ(0, out[1]);

  bool compiled = false;
  // Only the flag matters here; the nested procedures leave nothing for the output. With the
  // refused 66 levels in the load test this brackets the nesting limit.
  Calculate(std::string(64, '{') + std::string(64, '}'), {0}, 1, &compiled);
  EXPECT_TRUE(compiled) << "64 levels of procedures are allowed";
}

TEST(CalculatorTest, StackLimits) {
  vz::PsStack stack;
  // Pushes 0 to 100. The stack holds a hundred values, so 99 ends on top and 100 is dropped
  // without an error.
  for (int i = 0; i < 101; ++i) stack.Push(static_cast<float>(i));
  EXPECT_EQ(vz::kPsStackSize, stack.GetCount());  // the 101st push is ignored
  EXPECT_EQ(99, stack.Pop());
  // After the pop there are 99 values, 0 to 98, and one free place. The fifty on top are 49 to 98
  // and are copied from the deepest up, so only 49 fits.
  stack.Copy(50);
  EXPECT_EQ(100, stack.GetCount());  // copy stops at the top
  EXPECT_EQ(49, stack.Peek(0));
  stack.Reset();
  EXPECT_EQ(0, stack.Pop());
  // Looking below the bottom of the stack gives 0, just as popping an empty one does.
  EXPECT_EQ(0, stack.Peek(3));
  stack.Roll(5, 1);  // nothing to roll
  EXPECT_EQ(0, stack.GetCount());
}

}  // namespace
}  // namespace vz_test
