#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

using testing_support::AllocationExhausted;
using testing_support::FailingAllocatorScope;
using testing_support::TextParser;
using testing_support::ThrowOnExhaustion;

const char kDocument[] =
    "1 0 obj << /Type /Catalog /Kids [2 0 R (a string) <4142> /LongerNameKey] /Sub << /A 1 "
    "/BaseEncoding /WinAnsiEncoding >> >> endobj\n"
    "2 0 obj << /Length 3 0 R >>\nstream\nsome data here\nendstream\nendobj\n"
    "3 0 obj 14 endobj\n";

// Parses, copies and loads with the n-th allocation failing: every step either
// works or fails cleanly, and nothing leaks (the leak check sees it).
void Exercise() {
  TextParser parser(kDocument);
  IndirectObjectHolder holder(&parser);
  PdfObject* root = holder.GetIndirectObject(1);
  if (root) {
    OwnedObject<PdfObject> copy(root->Clone());
    if (PdfDictionary* dict = root->GetDict()) {
      dict->SetAtName("Added", "Name");
      dict->ReplaceKey("Type", "NewLongerTypeKey");
    }
  }
  PdfObject* stream = holder.GetIndirectObject(2);
  if (stream) {
    StreamAccess access;
    access.LoadAllData(stream);
    OwnedObject<PdfObject> copy(stream->Clone());
  }
}

class AllocationFailureTest : public ::testing::Test {
 protected:
  void TearDown() override { SetOutOfMemoryHandler(nullptr); }
  FailingAllocatorScope allocator_{-1};
};

TEST_F(AllocationFailureTest, NullResults) {
  for (int n = 0; n < 400; ++n) {
    allocator_.SetRemaining(n);
    Exercise();
  }
}

TEST_F(AllocationFailureTest, UnwindingLeavesNothingBehind) {
  SetOutOfMemoryHandler(ThrowOnExhaustion);
  int completed = 0;
  for (int n = 0; n < 400; ++n) {
    allocator_.SetRemaining(n);
    try {
      Exercise();
      ++completed;
    } catch (const AllocationExhausted&) {
    }
  }
  EXPECT_GT(completed, 0);
}

}  // namespace
}  // namespace vz
