// Fuzz target: the content syntax machine fed in two chunks cut where the
// first byte says, then the same bytes as inline-image dictionary text.
// fuzz-seeds: tests/data/page/content

#include <cstddef>
#include <cstdint>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/content_syntax.h"
#include "tests/page/content_trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const int32_t length = static_cast<int32_t>(size - 1);
  const int32_t cut = length ? data[0] % (length + 1) : 0;
  const uint8_t* content = data + 1;
  {
    vz_test::TraceSink sink;
    vz::ContentSyntaxMachine machine(&sink);
    machine.FeedContent(content, cut);
    if (!machine.IsStopped()) machine.FeedContent(content + cut, length - cut);
    machine.FinishContent();
  }
  vz::PdfObject::Release(vz::ContentSyntaxMachine::ParseInlineImageDict(
      vz::ByteStringView(content, length)));
  return 0;
}
