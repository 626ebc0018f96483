// Fuzz target: the calculator's compiler and executor. The first byte gives
// how many inputs to push (0 to 7) and their values; the rest is the program.
// fuzz-seeds: tests/data/page/calculator

#include <cstddef>
#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/page/calculator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const int inputs = data[0] & 7;
  const float start = static_cast<float>(static_cast<int8_t>(data[0])) / 16.0f;
  vz::PostScriptEngine engine;
  if (!engine.Compile(vz::ByteStringView(data + 1, static_cast<int32_t>(size - 1)))) return 0;
  vz::PsStack stack;
  for (int i = 0; i < inputs; ++i) stack.Push(start * static_cast<float>(i + 1));
  engine.Execute(stack);
  // Draining past the bottom must stay defined.
  static volatile float sink;
  for (int i = 0; i <= stack.GetCount() + 1; ++i) sink = stack.Pop();
  return 0;
}
