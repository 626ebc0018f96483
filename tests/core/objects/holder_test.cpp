#include <gtest/gtest.h>

#include <string>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

using testing_support::FailingAllocatorScope;
using testing_support::Str;
using testing_support::TextParser;

TEST(IndirectObjectHolderTest, ParsesOnceAndKeeps) {
  TextParser parser("1 0 obj 10 endobj\n4 0 obj << /K /V >> endobj\n");
  IndirectObjectHolder holder(&parser);
  EXPECT_EQ(holder.GetLastObjNum(), 4u);
  PdfObject* one = holder.GetIndirectObject(1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->GetInteger(), 10);
  EXPECT_EQ(one->GetObjNum(), 1u);
  EXPECT_EQ(holder.GetIndirectObject(1), one);
  EXPECT_EQ(parser.Requests(1), 1);
  PdfObject::Release(one);  // indirect: left alone
  EXPECT_EQ(holder.GetIndirectObject(1)->GetInteger(), 10);
  EXPECT_EQ(holder.GetHeldCount(), 1);
}

TEST(ObjectNumberMapTest, GrowsWithItsEntriesAndKeepsThem) {
  // Dense numbers as a document has them, then sparse ones, then replacements.
  ObjectNumberMap map;
  static int values[3];
  const uint32_t kDense = 100000;
  for (uint32_t n = 0; n < kDense; ++n) ASSERT_TRUE(map.Set(n, &values[n % 2]));
  for (uint32_t n = 1; n < 20; ++n) ASSERT_TRUE(map.Set(0x80000000u + n * 0x04000000u, &values[2]));
  EXPECT_EQ(map.GetCount(), static_cast<int32_t>(kDense + 19));
  EXPECT_GE(map.GetCapacity(), 2 * static_cast<uint32_t>(map.GetCount()));
  for (uint32_t n = 0; n < kDense; ++n) ASSERT_EQ(map.Get(n), &values[n % 2]) << n;
  for (uint32_t n = 1; n < 20; ++n) EXPECT_EQ(map.Get(0x80000000u + n * 0x04000000u), &values[2]);
  EXPECT_EQ(map.Get(kDense), nullptr);
  EXPECT_TRUE(map.Set(5, &values[2]));
  EXPECT_EQ(map.Get(5), &values[2]);
  EXPECT_EQ(map.GetCount(), static_cast<int32_t>(kDense + 19));
  EXPECT_FALSE(map.Set(6, nullptr));
  int32_t visited = 0;
  map.ForEach([&visited](uint32_t, void*) { ++visited; });
  EXPECT_EQ(visited, map.GetCount());
}

TEST(IndirectObjectHolderTest, FailedParseIsRememberedUnlessMemoryOrARefusalCausedIt) {
  TextParser parser(
      "1 0 obj 10 endobj\n2 0 obj << /A 1 >> endobj\n"
      "5 0 obj << /Length 5 0 R >>\nstream\nno end here\n");
  IndirectObjectHolder holder(&parser);
  EXPECT_EQ(holder.GetIndirectObject(9), nullptr);
  EXPECT_EQ(holder.GetIndirectObject(9), nullptr);
  EXPECT_EQ(parser.Requests(9), 1);
  EXPECT_EQ(holder.GetIndirectObject(0), nullptr);  // number 0 marks direct objects
  EXPECT_EQ(parser.Requests(0), 0);

  // The stream's Length asks for the stream itself, which is refused; without
  // that refusal the parse might go otherwise, so it is asked again.
  EXPECT_EQ(holder.GetIndirectObject(5), nullptr);
  EXPECT_EQ(holder.GetIndirectObject(5), nullptr);
  EXPECT_EQ(parser.Requests(5), 2);

  // A parse that failed for want of memory is asked again once memory is back.
  {
    FailingAllocatorScope allocator(0);
    EXPECT_EQ(holder.GetIndirectObject(2), nullptr);
  }
  PdfObject* two = holder.GetIndirectObject(2);
  ASSERT_TRUE(two && two->IsDictionary());
  EXPECT_EQ(parser.Requests(2), 2);

  IndirectObjectHolder noParser(nullptr);
  EXPECT_EQ(noParser.GetLastObjNum(), 0u);
  EXPECT_EQ(noParser.GetIndirectObject(1), nullptr);
}

TEST(IndirectObjectHolderTest, LastObjNumRisesWithHigherNumbers) {
  // The parser's table says 2, but an object beyond it can still be parsed.
  class Parser : public TextParser {
   public:
    using TextParser::TextParser;
    int32_t GetLastObjNum() override { return 2; }
  } parser("2 0 obj 1 endobj\n30 0 obj 3 endobj\n");
  IndirectObjectHolder holder(&parser);
  EXPECT_EQ(holder.GetLastObjNum(), 2u);
  ASSERT_TRUE(holder.GetIndirectObject(30));
  EXPECT_EQ(holder.GetLastObjNum(), 30u);
}

// A stream whose Length refers to its own object: the nested request gives
// null (Length 0), and the length is found by searching for "endstream".
TEST(IndirectObjectHolderTest, StreamWithSelfReferringLength) {
  TextParser parser("7 0 obj << /Length 7 0 R >>\nstream\nhello world\nendstream\nendobj\n");
  IndirectObjectHolder holder(&parser);
  PdfObject* object = holder.GetIndirectObject(7);
  ASSERT_TRUE(object && object->IsStream());
  PdfStream* stream = object->AsStream();
  EXPECT_EQ(stream->GetRawSize(), 12u);  // the end of line before the keyword belongs to the data
  EXPECT_EQ(stream->GetDict()->GetInteger("Length"), 12);
  EXPECT_EQ(parser.Requests(7), 1);  // the nested request is refused by the holder
  StreamAccess access;
  ASSERT_TRUE(access.LoadAllData(stream));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(access.GetData()), access.GetSize()),
            "hello world\n");
}

// Two streams whose lengths refer to each other, and a long chain of streams
// each taking its length from the next: every request ends.
TEST(IndirectObjectHolderTest, ReferenceCyclesAndChainsEnd) {
  TextParser pair(
      "1 0 obj << /Length 2 0 R >>\nstream\nAAAA\nendstream\nendobj\n"
      "2 0 obj << /Length 1 0 R >>\nstream\nBB\nendstream\nendobj\n");
  IndirectObjectHolder pairHolder(&pair);
  PdfObject* one = pairHolder.GetIndirectObject(1);
  ASSERT_TRUE(one && one->IsStream());
  EXPECT_EQ(one->AsStream()->GetRawSize(), 5u);
  ASSERT_TRUE(pairHolder.GetHeldObject(2));
  EXPECT_EQ(pairHolder.GetHeldObject(2)->AsStream()->GetRawSize(), 3u);

  std::string text;
  const int kChain = 200;
  for (int i = 1; i <= kChain; ++i) {
    text += std::to_string(i) + " 0 obj << /Length " + std::to_string(i + 1) +
            " 0 R >>\nstream\nxx\nendstream\nendobj\n";
  }
  text += std::to_string(kChain + 1) + " 0 obj 3 endobj\n";
  TextParser chain(text);
  IndirectObjectHolder chainHolder(&chain);
  PdfObject* first = chainHolder.GetIndirectObject(1);
  ASSERT_TRUE(first && first->IsStream());
  EXPECT_EQ(first->AsStream()->GetRawSize(), 3u);
  // Nested parses stop at the bound, so not every object was reached by the
  // first request; each can still be had by asking for it.
  EXPECT_LE(chainHolder.GetHeldCount(), IndirectObjectHolder::kMaxNestedParses + 1);
  for (int i = 1; i <= kChain + 1; ++i) EXPECT_TRUE(chainHolder.GetIndirectObject(i)) << i;
}

TEST(IndirectObjectHolderTest, ReferencesResolveThroughHolder) {
  TextParser parser(
      "1 0 obj << /Kids [2 0 R 3 0 R] /Count 2 >> endobj\n"
      "2 0 obj << /Type /Page >> endobj\n"
      "3 0 obj [0 0 100 200] endobj\n");
  IndirectObjectHolder holder(&parser);
  PdfDictionary* root = holder.GetIndirectObject(1)->GetDict();
  ASSERT_TRUE(root);
  PdfArray* kids = root->GetArray("Kids");
  ASSERT_TRUE(kids);
  EXPECT_EQ(Str(kids->GetDict(0)->GetString("Type")), "Page");
  EXPECT_EQ(kids->GetArray(1)->GetRect().top, 200);
  EXPECT_EQ(kids->GetElementValue(1), holder.GetHeldObject(3));
  EXPECT_EQ(kids->GetDict(1), nullptr);
}

}  // namespace
}  // namespace vz
