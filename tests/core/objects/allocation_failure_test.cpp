/*
 * Runs one parse, copy and load scenario again and again while the allocator fails after a growing
 * number of allocations, so that the failure moves through the steps. One test lets failed
 * allocations surface as null results, the other installs a handler that throws and unwinds the
 * stack. Both use the same scenario function and need at least one run to get through, which shows
 * that the range of counts reaches past the last failure.
 */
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

// Nested dictionaries, an array, both string forms and long names make parsing and cloning
// allocate in many places. The stream length is a reference to object 3, so loading the stream
// must resolve another object first; 14 is the length of "some data here".
const char kDocument[] =
    "1 0 obj << /Type /Catalog /Kids [2 0 R (a string) <4142> /LongerNameKey] /Sub << /A 1 "
    "/BaseEncoding /WinAnsiEncoding >> >> endobj\n"
    "2 0 obj << /Length 3 0 R >>\nstream\nsome data here\nendstream\nendobj\n"
    "3 0 obj 14 endobj\n";

// What one run got done.
struct Outcome {
  bool rootParsed = false;
  bool rootCopied = false;
  bool streamLoaded = false;
  std::string streamData;
  // The dictionary edits and the stream copy have no flag: they run for their allocations, and
  // their success is not required.
  bool Complete() const { return rootParsed && rootCopied && streamLoaded; }
};

// Parses, copies and loads with the n-th allocation failing: every step either
// works or fails cleanly, and nothing leaks (the leak check sees it).
Outcome Exercise() {
  Outcome outcome;
  TextParser parser(kDocument);
  // The holder keeps a pointer to the parser, so the parser is declared first and destroyed last.
  IndirectObjectHolder holder(&parser);
  PdfObject* root = holder.GetIndirectObject(1);
  if (root) {
    outcome.rootParsed = true;
    OwnedObject<PdfObject> copy(root->Clone());
    // A copy may lack any level after a failed allocation, so each one is tested before the next
    // is used.
    outcome.rootCopied = copy && copy->GetDict() &&
                         copy->GetDict()->GetDict("Sub") &&
                         copy->GetDict()->GetDict("Sub")->GetString("BaseEncoding") == "WinAnsiEncoding";
    if (PdfDictionary* dict = root->GetDict()) {
      dict->SetAtName("Added", "Name");
      dict->ReplaceKey("Type", "NewLongerTypeKey");
    }
  }
  PdfObject* stream = holder.GetIndirectObject(2);
  if (stream) {
    StreamAccess access;
    outcome.streamLoaded = access.LoadAllData(stream);
    if (outcome.streamLoaded) {
      // The bytes are copied out because access ends with this block.
      outcome.streamData.assign(reinterpret_cast<const char*>(access.GetData()), access.GetSize());
    }
    OwnedObject<PdfObject> copy(stream->Clone());
  }
  return outcome;
}

class AllocationFailureTest : public ::testing::Test {
 protected:
  // The handler is set through a free function and would outlast the test, so it is cleared while
  // allocator_ still exists.
  void TearDown() override { SetOutOfMemoryHandler(nullptr); }
  FailingAllocatorScope allocator_{-1};
};

TEST_F(AllocationFailureTest, NullResults) {
  bool completed = false;
  // Stops at the first complete run; 400 only bounds the search.
  for (int n = 0; n < 400 && !completed; ++n) {
    allocator_.SetRemaining(n);
    const Outcome outcome = Exercise();
    // A stream either loads whole or not at all.
    if (outcome.streamLoaded) {
      EXPECT_EQ(outcome.streamData, "some data here") << n;
    }
    completed = outcome.Complete();
  }
  EXPECT_TRUE(completed) << "no run with enough memory did everything";
}

TEST_F(AllocationFailureTest, UnwindingLeavesNothingBehind) {
  SetOutOfMemoryHandler(ThrowOnExhaustion);
  int completed = 0;
  // This loop does not stop early, so later counts also cover runs that finish. Catching just
  // AllocationExhausted lets any other exception fail the test.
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
