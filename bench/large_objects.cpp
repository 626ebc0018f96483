// Objects far larger than files usually hold, as hostile files make them: a
// dictionary of 100,000 keys and a literal string of 10 MB parsed from PDF
// text, and 10 MB strings and buffers grown a unit at a time. Each line is the
// best of three runs, in milliseconds; every case should stay well under a
// second in the optimised build.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/wide_string.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/syntax_reader.h"

namespace {

double BestMs(const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

// Parses one object from text; its size in keys or bytes, as a check.
int32_t ParseOnce(const std::string& text) {
  vz::MemoryFileAccess file(text.data(), static_cast<uint32_t>(text.size()));
  vz::SyntaxReader reader;
  reader.AttachFile(&file, 0);
  vz::PdfObject* object = reader.ReadObject(nullptr, 0, 0);
  int32_t size = -1;
  if (object && object->IsDictionary()) size = object->AsDictionary()->GetCount();
  if (object && object->IsString()) size = object->GetString().GetLength();
  vz::PdfObject::Release(object);
  return size;
}

}  // namespace

int main() {
  constexpr int32_t kKeys = 100000;
  constexpr int32_t kBytes = 10 * 1000 * 1000;

  std::string dict = "<<";
  for (int32_t i = 0; i < kKeys; ++i) dict += " /Key" + std::to_string(i) + " " + std::to_string(i);
  dict += " >>";
  int32_t size = 0;
  double ms = BestMs([&] { size = ParseOnce(dict); });
  std::printf("%-44s %8.1f ms  (%d keys)\n", "dictionary of 100,000 keys", ms, size);

  std::string literal = "(" + std::string(kBytes, 'x') + ")";
  ms = BestMs([&] { size = ParseOnce(literal); });
  std::printf("%-44s %8.1f ms  (%d bytes)\n", "literal string of 10 MB", ms, size);

  ms = BestMs([&] {
    vz::ByteString text;
    for (int32_t i = 0; i < kBytes; ++i) text += static_cast<char>('a' + i % 26);
    size = text.GetLength();
  });
  std::printf("%-44s %8.1f ms  (%d bytes)\n", "byte string appended byte by byte", ms, size);

  ms = BestMs([&] {
    vz::WideString text;
    for (int32_t i = 0; i < kBytes / 2; ++i) text += static_cast<char16_t>(0x4E00 + i % 512);
    size = text.GetLength();
  });
  std::printf("%-44s %8.1f ms  (%d units)\n", "wide string appended unit by unit", ms, size);

  ms = BestMs([&] {
    vz::BinaryBuffer bytes;
    for (int32_t i = 0; i < kBytes; ++i) bytes.AppendByte(static_cast<uint8_t>(i));
    size = bytes.GetSize();
  });
  std::printf("%-44s %8.1f ms  (%d bytes)\n", "byte buffer appended byte by byte", ms, size);
  return 0;
}
