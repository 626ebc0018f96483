// The content syntax machine: tokens, strings, containers, the operand ring
// and inline images, each fed whole, split at every byte and byte by byte.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/owned_object.h"
#include "engine/page/content_syntax.h"
#include "tests/page/content_trace.h"

namespace vz_test {
namespace {

using vz::ContentSyntaxMachine;

// The explicit length keeps null bytes inside the text. The text must outlive the use of the view;
// in Trace the substr temporaries last until their FeedContent call has returned.
vz::ByteStringView View(const std::string& text) {
  return vz::ByteStringView(text.data(), static_cast<int32_t>(text.size()));
}

// Feeds the content in chunks cut at the given offsets, then ends the stream.
std::string Trace(const std::string& content, const std::vector<size_t>& cuts = {}) {
  TraceSink sink;
  ContentSyntaxMachine machine(&sink);
  size_t from = 0;
  // Cuts must ascend and stay within the content, since a smaller one would wrap the unsigned
  // length passed to substr. A cut at 0 or at the very end feeds an empty chunk.
  for (size_t cut : cuts) {
    machine.FeedContent(View(content.substr(from, cut - from)));
    from = cut;
    if (machine.IsStopped()) break;
  }
  // Content that has stopped the machine gets neither its remaining bytes nor FinishContent. The
  // added "stop" line tells such a run from one that reached the end of its stream.
  if (!machine.IsStopped()) {
    machine.FeedContent(View(content.substr(from)));
    machine.FinishContent();
  }
  return sink.trace + (machine.IsStopped() ? "stop\n" : "");
}

struct Case {
  const char* content;
  const char* trace;
};

// An unknown operator is traced before it stops the machine, as a(12) is, because the sink writes
// its line before it answers. The malformed 12a never reaches the sink, so "stop" stands alone.
// Between BX and EX, abc(12) is traced and reading goes on.
const Case kCases[] = {
    {"1 2 m 3.5 -4 l", "m(1 2)\nl(3.5 -4)\n"},
    {"12a 1 2 m", "stop\n"},
    {"1 m 12 a 3 l", "m(1)\na(12)\nstop\n"},
    {"BX 12 abc EX 1 l", "BX()\nabc(12)\nEX()\nl(1)\n"},
    {"1 h", "h(1)\n"},  // the last keyword ends with the stream
    {"1 % 2 m\r3 l", "l(1 3)\n"},
    {"true false null k", "k(true false null)\n"},
    {"(a\\(b\\)c) (a(b)c) Tj", "Tj((a(b)c) (a(b)c))\n"},
    {"(\\101\\60x) (\\q) (a\\\nb) (a\\\r\nb) Tj", "Tj((A0x) (q) (ab) (ab))\n"},
    {"(\\777\\400\\0053) (\\n\\r\\t\\b\\f) Tj",
     "Tj((\\xFF\\x00\\x053) (\\x0A\\x0D\\x09\\x08\\x0C))\n"},
    {"<48656C6C6F> <48 65 6C 6c 6f> <4> <> Tj", "Tj((Hello) (Hello) (@) ())\n"},
    {"(unterminated", ""},  // ends with the stream, no operator
    {"/A#42 /C Tf", "Tf(/AB /C)\n"},
    {"[1 [2 3] /N#41] TJ", "TJ([1 [2 3] /N#41])\n"},
    {"<< /A 1 /B [2] >> gs", "gs(<</A 1 /B [2] >>)\n"},
    {"<< 1 2 /K 3 >> gs", "gs(<</K 3 >>)\n"},
    {"<< /A [ /X ] /B 8 >> gs", "gs(<</A [/X] /B 8 >>)\n"},
    {"<< /A [ << /X 1 /Y >> ] /B 8 >> gs", "gs(<</A [<</X 1 >>] /B 8 >>)\n"},
    {"<< /A << /B 1 >> /C 2 >> gs", "gs(<</A <</B 1 >> /C 2 >>)\n"},
    {"<< [1] /K 2 << /Z 1 >> >> gs", "gs(<</K 2 >>)\n"},
    {"] >> ) } > 1 0 0 RG", "RG(1 0 0)\n"},
    {"[ 1 m 2 ] l", "m()\nl([1 2])\n"},
};

TEST(ContentSyntax, CasesGiveTheirTrace) {
  for (const Case& c : kCases) EXPECT_EQ(Trace(c.content), c.trace) << c.content;
}

TEST(ContentSyntax, ChunkBoundariesDoNotMatter) {
  for (const Case& c : kCases) {
    const std::string content = c.content;
    for (size_t cut = 0; cut <= content.size(); ++cut) {
      EXPECT_EQ(Trace(content, {cut}), c.trace) << content << " cut at " << cut;
    }
    // These cuts leave out both ends, so no chunk is empty: "1 h" gets cuts 1 and 2, and Trace
    // feeds the last byte itself.
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < content.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(Trace(content, everyByte), c.trace) << content << " byte by byte";
  }
}

// In the first text the cut falls right after 12, and the space opening the next chunk must end
// the number. In the second it falls inside the number, so 12 and 3.5 must join.
TEST(ContentSyntax, NumberAcrossChunksIsOneNumber) {
  EXPECT_EQ(Trace("12 3.5 m", {2}), "m(12 3.5)\n");
  EXPECT_EQ(Trace("123.5 m", {2}), "m(123.5)\n");
}

// The content pushes 33 numbers, an array and a string, 35 operands in all, so the three oldest
// are lost and the trace begins at 4.
TEST(ContentSyntax, RingKeepsTheLast32Operands) {
  std::string content;
  for (int i = 1; i <= 33; ++i) content += std::to_string(i) + " ";
  content += "[/A] (s) k";
  std::string expected = "k(";
  for (int i = 4; i <= 33; ++i) expected += std::to_string(i) + " ";
  EXPECT_EQ(Trace(content), expected + "[/A] (s))\n");

  // Index 0 is the newest operand. After 33 pushes the number 1 is gone, index 31 holds 2, and
  // index 32 is out of range, which gives zero or null.
  vz::OperandRing ring;
  for (int i = 1; i <= 33; ++i) ring.PushNumber(std::to_string(i).c_str(), -1);
  EXPECT_EQ(ring.GetCount(), 32);
  EXPECT_FLOAT_EQ(ring.GetNumber(0), 33.0f);
  EXPECT_FLOAT_EQ(ring.GetNumber(31), 2.0f);
  EXPECT_FLOAT_EQ(ring.GetNumber(32), 0.0f);
  EXPECT_EQ(ring.GetOperand(32), nullptr);
  EXPECT_EQ(ring.GetOperandString(0), "33");
  EXPECT_FLOAT_EQ(ring.GetNumber(0), 33.0f);  // also once made an object
}

// Excess bytes are dropped, not turned into another token: the name keeps 256 characters and
// remains one operand. The closing parenthesis still ends the overlong string, so Tj runs.
TEST(ContentSyntax, TokensAndStringsAreBounded) {
  const std::string longName(1000, 'x');
  EXPECT_EQ(Trace("/" + longName + " Tf"), "Tf(/" + longName.substr(0, 256) + ")\n");
  const std::string longString(ContentSyntaxMachine::kMaxStringBytes + 10, 'y');
  TraceSink sink;
  ContentSyntaxMachine machine(&sink);
  machine.FeedContent(View("(" + longString + ") Tj"));
  machine.FinishContent();
  // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings.
  EXPECT_TRUE(sink.trace == "Tj((" + longString.substr(0, ContentSyntaxMachine::kMaxStringBytes) + "))\n");
}

// Arrays nested 300 deep stop the machine before m is reached. The 300 parentheses all belong to
// one unfinished string, so the stream ends with no operator and no stop. With 200 open
// dictionaries the 1 goes into the innermost one, which is why m has no operands.
TEST(ContentSyntax, DeepNestingStopsWithoutCrashing) {
  EXPECT_EQ(Trace(std::string(300, '[') + " 1 m"), "stop\n");
  EXPECT_EQ(Trace(std::string(300, '(') + "a"), "");
  std::string dicts;
  for (int i = 0; i < 200; ++i) dicts += "<< /K ";
  // Operators run inside open containers too; the containers stay open.
  EXPECT_EQ(Trace(dicts + "1 m"), "m()\n");
}

// One white-space byte after ID and one before the closing EI are not data, so "ID \nEI" gives an
// empty image. Operators between BI and ID are not dispatched, and an array left open there takes
// in the entries that follow it. An image inside an open array adds nothing to that array.
const Case kImageCases[] = {
    // E and I inside the data, not between white space, belong to the data.
    {"BI /W 4 /H 4 /BPC 8 /CS /G ID 0123EI56789 EIxE EI Q",
     "BI()\nimage <</BPC 8 /CS /G /H 4 /W 4 >> data(0123EI56789 EIxE)\nQ()\n"},
    {"BI /F [/Fl] /BPC 8 ID xy EI ", "BI()\nimage <</BPC 8 /F [/Fl] >> data(xy)\n"},
    {"BI /W 1 m /H 2 ID z EI ", "BI()\nimage <</H 2 /W 1 >> data(z)\n"},
    {"BI /W [1 /H 2 ID z EI ", "BI()\nimage <</W [1 /H 2] >> data(z)\n"},
    {"BI /W 1 >> /H 2 ID z EI ", "BI()\nimage <</H 2 /W 1 >> data(z)\n"},
    {"[ BI /W 1 ID z EI ] n", "BI()\nimage <</W 1 >> data(z)\nn([])\n"},
    {"BI ID \nEI\n", "BI()\nimage <<>> data()\n"},
    {"BI /W 1 ID abc", "BI()\nimage <</W 1 >> data(abc)\n"},  // the stream ends the data
    {"BI /W 1 I", "BI()\n"},  // never reached ID
};

TEST(ContentSyntax, InlineImages) {
  for (const Case& c : kImageCases) {
    const std::string content = c.content;
    EXPECT_EQ(Trace(content), c.trace) << content;
    // The cuts also fall between the letters of ID and EI and beside their white space, so the
    // machine must remember a half-seen marker from one chunk to the next.
    for (size_t cut = 0; cut <= content.size(); ++cut) {
      EXPECT_EQ(Trace(content, {cut}), c.trace) << content << " cut at " << cut;
    }
  }
}

// The parser is called without a machine or a sink. The stray Q is skipped and /IM after it is
// still read. The caller owns the result, which OwnedObject releases here.
TEST(ContentSyntax, InlineDictionaryIsBuiltApartFromTheContent) {
  vz::OwnedObject<vz::PdfDictionary> dict(
      ContentSyntaxMachine::ParseInlineImageDict("/F [/Fl /AHx] /BPC 8 /D [1 0] Q /IM true"));
  ASSERT_TRUE(dict);
  EXPECT_EQ(DumpObject(dict.Get()), "<</BPC 8 /D [1 0] /F [/Fl /AHx] /IM true >>");
  EXPECT_EQ(dict->GetInteger("BPC"), 8);
}

}  // namespace
}  // namespace vz_test
