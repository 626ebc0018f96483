// The end search of streams whose Length is wrong: every answer is the first
// end marker at or after the position, whatever the order of the questions,
// and many such streams in one file are all read.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

using testing_support::TextParser;
using testing_support::TextReader;

int32_t Expected(const std::string& text, int32_t pos) {
  const size_t at = text.find("endstream", static_cast<size_t>(pos));
  return at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

TEST(EndStreamSearchTest, AnswersMatchAPlainSearchInAnyOrder) {
  const int32_t block = SyntaxReader::kEndStreamBlock;
  // Matches around block boundaries (straddling, ending on, starting on),
  // near misses, long gaps, and a tail without any match.
  std::string text(static_cast<size_t>(block) * 12, '.');
  const std::vector<int32_t> at = {5,         block - 9,  block - 4,     2 * block,
                                   3 * block - 1, 7 * block + 100, 7 * block + 109};
  for (int32_t p : at) text.replace(static_cast<size_t>(p), 9, "endstream");
  text.replace(static_cast<size_t>(5 * block - 3), 8, "endstrea");
  text.replace(static_cast<size_t>(6 * block), 9, "eendstrea");

  std::vector<int32_t> questions;
  for (int32_t p = 0; p < static_cast<int32_t>(text.size()); p += 37) questions.push_back(p);
  for (int32_t p : at) {
    for (int32_t d = -2; d <= 2; ++d) questions.push_back(std::max(0, p + d));
  }
  questions.push_back(static_cast<int32_t>(text.size()) - 1);
  questions.push_back(static_cast<int32_t>(text.size()));
  questions.push_back(-1);

  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::shuffle(questions.begin(), questions.end(), std::mt19937(seed));
    TextReader reader(text);
    for (int32_t p : questions) {
      const int32_t expected = p < 0 ? -1 : Expected(text, p);
      ASSERT_EQ(reader.reader.FindEndStream(p), expected) << "from " << p;
      if (expected < 0) {
        EXPECT_EQ(reader.reader.GetPos(), static_cast<int32_t>(text.size()));
      }
    }
  }
}

TEST(EndStreamSearchTest, StreamsWithoutEndstreamEndAtTheirObjectsEnd) {
  // Each stream claims one byte and has no "endstream": it ends at its own
  // "endobj" (every third one has none and ends where the next object's
  // header begins), never at the one "endstream" far behind the last.
  std::string text;
  const int kStreams = 3000;
  std::vector<size_t> dataStart(kStreams + 1);
  std::vector<size_t> dataEnd(kStreams + 1);
  for (int i = 1; i <= kStreams; ++i) {
    text += std::to_string(i) + " 0 obj << /Length 1 >>\nstream\n";
    dataStart[i] = text.size();
    text += std::string(i % 7 + 2, 'x') + "\n";
    dataEnd[i] = text.size();
    if (i % 3 || i == kStreams) text += "endobj\n";
  }
  text += "%" + std::string(200000, 'z') + "\nendstream\n";
  TextParser parser(text);
  IndirectObjectHolder holder(&parser);
  // From the last object back, so that every search meets answers known before.
  for (int i = kStreams; i >= 1; --i) {
    PdfObject* object = holder.GetIndirectObject(static_cast<uint32_t>(i));
    ASSERT_TRUE(object && object->IsStream()) << i;
    EXPECT_EQ(object->AsStream()->GetRawSize(), dataEnd[i] - dataStart[i]) << i;
  }
}

}  // namespace
}  // namespace vz
