// Loading and walking documents with the n-th engine allocation failing:
// every step works or fails cleanly, and nothing leaks (the leak checker of
// the sanitizer build sees it), whether failures return null or unwind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::AllocationExhausted;
using testing_support::CorpusPath;
using testing_support::DataPath;
using testing_support::FailingAllocatorScope;
using testing_support::LoadedPdf;
using testing_support::ReadFileBytes;
using testing_support::ThrowOnExhaustion;
using testing_support::WalkDocument;

void Exercise(const std::string& bytes, const std::string& password) {
  LoadedPdf pdf(bytes, password);
  if (pdf.result == kLoadOk && pdf.doc()) WalkDocument(pdf.doc());
}

struct Input {
  const char* name;
  std::string bytes;
  std::string password;
};

std::vector<Input> Inputs() {
  std::string damaged = ReadFileBytes(DataPath("base.pdf"));
  damaged.replace(damaged.rfind("startxref\n") + 10, 1, "9");
  return {
      {"linearized object streams", ReadFileBytes(DataPath("linearized-objstm.pdf")), ""},
      {"rebuilt", damaged, ""},
      {"encrypted", ReadFileBytes(CorpusPath("generated/qpdf/pdflatex-4-pages-rc4-128-r3.pdf")),
       "qpuser"},
  };
}

class ParserAllocationFailureTest : public ::testing::Test {
 protected:
  void TearDown() override { SetOutOfMemoryHandler(nullptr); }
  FailingAllocatorScope allocator_{-1};
};

TEST_F(ParserAllocationFailureTest, NullResultsAndUnwinding) {
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    ASSERT_FALSE(input.bytes.empty());
    for (bool unwind : {false, true}) {
      SetOutOfMemoryHandler(unwind ? ThrowOnExhaustion : nullptr);
      bool finished = false;
      for (int n = 0; n < 20000 && !finished; n += n < 400 ? 1 : 7) {
        allocator_.SetRemaining(n);
        try {
          Exercise(input.bytes, input.password);
        } catch (const AllocationExhausted&) {
        }
        // Allocations left over: the whole walk ran without a failure.
        finished = allocator_.GetRemaining() > 0;
      }
      allocator_.SetRemaining(-1);
      EXPECT_TRUE(finished);
    }
  }
}

}  // namespace
}  // namespace vz
