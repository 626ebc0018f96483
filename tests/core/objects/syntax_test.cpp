#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/objects/char_class.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

using testing_support::Str;
using testing_support::TextReader;

std::vector<std::string> Words(const std::string& text) {
  TextReader r(text);
  std::vector<std::string> words;
  for (;;) {
    bool isNumber = false;
    ByteString word = r.reader.GetNextWord(isNumber);
    if (word.IsEmpty()) break;
    words.push_back((isNumber ? "#" : "") + Str(word));
  }
  return words;
}

TEST(CharClassTest, Table) {
  int counts[128] = {};
  for (int c = 0; c < 256; ++c) ++counts[static_cast<int>(CharClass[c])];
  EXPECT_EQ(counts['W'], 6);
  EXPECT_EQ(counts['D'], 10);
  EXPECT_EQ(counts['N'], 13);
  EXPECT_EQ(counts['R'], 227);
  EXPECT_TRUE(IsRegularChar(0x0B));
  EXPECT_TRUE(IsWhiteSpaceChar(0x00));
  EXPECT_TRUE(IsDelimiterChar('}'));
  EXPECT_TRUE(IsNumericChar('.'));
}

// The digit tests against the C library's, byte by byte (the "C" locale).
TEST(CharClassTest, DigitsAgreeWithTheCLibrary) {
  for (int c = 0; c < 256; ++c) {
    const uint8_t byte = static_cast<uint8_t>(c);
    EXPECT_EQ(IsDigitChar(byte), std::isdigit(c) != 0) << c;
    EXPECT_EQ(IsOctalDigitChar(byte), c >= '0' && c <= '7') << c;
    EXPECT_EQ(IsHexDigitChar(byte), std::isxdigit(c) != 0) << c;
    const char text[2] = {static_cast<char>(c), 0};
    const int expected = std::isxdigit(c) ? static_cast<int>(std::strtol(text, nullptr, 16)) : -1;
    EXPECT_EQ(HexNibble(byte), expected) << c;
    EXPECT_EQ(HexDigitValue(byte), expected < 0 ? 0 : expected) << c;
  }
}

TEST(SyntaxReaderTest, Words) {
  using W = std::vector<std::string>;
  struct Case {
    const char* text;
    W words;
  } cases[] = {
      {"  12 -3.5 +.", W{"#12", "#-3.5", "#+."}},
      {"abc 1e5 12a", W{"abc", "1e5", "12a"}},
      {"/Name/Other /", W{"/Name", "/Other", "/"}},
      {"/A.1-2 /x#20y", W{"/A.1-2", "/x#20y"}},
      {"<<>><a>", W{"<<", ">>", "<", "a", ">"}},
      {"[1]{}()", W{"[", "#1", "]", "{", "}", "(", ")"}},
      {"% comment\r\nobj%c\nendobj", W{"obj", "endobj"}},
      {"a\x0B"
       "b",
       W{"a\x0B"
         "b"}},
      {"% only a comment", W{}},
      {"<", W{"<"}},
      {"x\0y", W{"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Words(c.text), c.words);
  }
  EXPECT_EQ(Words(std::string("x\0y", 3)), (W{"x", "y"}));
}

// Words read inside the reader's window and words that cross its edge (the
// window is 512 bytes) come out alike, whatever byte the edge falls on.
TEST(SyntaxReaderTest, WordsAcrossTheWindowEdge) {
  const std::string words = "/Name<<12 -3.5>>abc/x#20y <a> [1]1e5 %c\nobj";
  const std::vector<std::string> expected = {"/Name", "<<", "#12", "#-3.5", ">>", "abc", "/x#20y",
                                             "<",     "a",  ">",   "[",     "#1", "]",  "1e5", "obj"};
  for (size_t pad = 470; pad <= 515; ++pad) {
    SCOPED_TRACE(pad);
    EXPECT_EQ(Words(std::string(pad, ' ') + words), expected);
  }
}

TEST(SyntaxReaderTest, LongWordKeepsItsFirst256Bytes) {
  std::string word(300, 'q');
  for (int i = 0; i < 300; ++i) word[i] = static_cast<char>('a' + i % 26);
  TextReader r(word + " next");
  r.reader.ReadWord();
  EXPECT_EQ(r.reader.GetWordView().GetLength(), 256);
  EXPECT_EQ(Str(ByteString(r.reader.GetWordView())), word.substr(0, 256));
  EXPECT_EQ(r.reader.GetPos(), 300);
  EXPECT_EQ(Str(r.reader.GetKeyword()), "next");

  TextReader digits(std::string(300, '7') + "x");
  digits.reader.ReadWord();
  EXPECT_FALSE(digits.reader.IsWordNumber());  // a regular byte beyond the kept part counts
}

TEST(SyntaxReaderTest, LiteralStrings) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"(a(b)c)", "a(b)c"},
      {"(\\101\\1012)", "AA2"},
      {"(x\\\r\ny)", "xy"},
      {"(x\\\ry)", "xy"},
      {"(x\\\ny)", "xy"},
      {"(\\q)", "q"},
      {"(\\n\\r\\t\\b\\f\\(\\)\\\\)", "\n\r\t\b\f()\\"},
      {"(\\0053)", "\0053"},
      {"(\\777)", "\xFF"},
      {"(\\9)", "9"},
      {"(a\\)b)", "a)b"},
      {"(unterminated", "unterminated"},
      {"(ends in escape\\", "ends in escape"},
      {"(ends in octal\\12", "ends in octal\n"},
      {"()", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    TextReader r(c.in);
    OwnedObject<PdfObject> object(r.Read());
    ASSERT_TRUE(object && object->IsString());
    EXPECT_EQ(Str(object->AsString()->GetValue()), c.out);
  }
}

TEST(SyntaxReaderTest, HexStrings) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"<41 42 4>", "AB\x40"}, {"<4g1>", "A"}, {"<>", ""},        {"<6a6B>", "jk"},
      {"<4", "\x40"},          {"<zz>", ""},   {"<414", "A\x40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    TextReader r(c.in);
    OwnedObject<PdfObject> object(r.Read());
    ASSERT_TRUE(object && object->IsString());
    EXPECT_EQ(Str(object->AsString()->GetValue()), c.out);
  }
}

TEST(SyntaxReaderTest, NumbersAndReferences) {
  {
    TextReader r("12 0 R");
    OwnedObject<PdfObject> object(r.Read());
    ASSERT_TRUE(object && object->IsReference());
    EXPECT_EQ(object->AsReference()->GetRefObjNum(), 12u);
  }
  {
    TextReader r("12 0 obj");
    OwnedObject<PdfObject> object(r.Read());
    ASSERT_TRUE(object && object->IsNumber());
    EXPECT_EQ(object->GetInteger(), 12);
    EXPECT_EQ(r.reader.GetPos(), 2);
  }
  struct Case {
    const char* text;
    bool isNumber;
    float value;
  } cases[] = {
      {"12 R", true, 12}, {"1.2.3", true, 1.2f}, {".", true, 0},   {"+-", true, 0},
      {"--5", true, 0},   {"-.5", true, -0.5f},  {"007", true, 7}, {"1e5", false, 0},
      {"12 0", true, 12}, {"3 4 5 R", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextReader r(c.text);
    OwnedObject<PdfObject> object(r.Read());
    if (!c.isNumber) {
      EXPECT_EQ(object.Get(), nullptr);
      continue;
    }
    ASSERT_TRUE(object && object->IsNumber());
    EXPECT_NEAR(object->GetNumber(), c.value, 1e-6);
  }
  TextReader r("-1 0 R");
  OwnedObject<PdfObject> negative(r.Read());
  ASSERT_TRUE(negative && negative->IsReference());
  EXPECT_EQ(negative->AsReference()->GetRefObjNum(), 0xFFFFFFFFu);
}

TEST(SyntaxReaderTest, NamesKeywordsAndStrayWords) {
  struct Case {
    const char* text;
    ObjectKind kind;  // Null's code stands for "no object" in the last rows
    const char* string;
  } cases[] = {
      {"/A#20B", ObjectKind::Name, "A B"},   {"/", ObjectKind::Name, ""},
      {"true", ObjectKind::Boolean, "true"}, {"false", ObjectKind::Boolean, "false"},
      {"null", ObjectKind::Null, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextReader r(c.text);
    OwnedObject<PdfObject> object(r.Read());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetKind(), c.kind);
    EXPECT_EQ(Str(object->GetString()), c.string);
  }
  for (const char* stray : {"]", ">>", "{", "}", ")", "endobj", "True", ""}) {
    SCOPED_TRACE(stray);
    TextReader r(stray);
    EXPECT_EQ(r.Read(), nullptr);
  }
}

TEST(SyntaxReaderTest, ArraysAndDictionaries) {
  {
    TextReader r("[1 2");
    OwnedObject<PdfObject> array(r.Read());
    ASSERT_TRUE(array && array->IsArray());
    EXPECT_EQ(array->AsArray()->GetCount(), 2);
  }
  {
    TextReader r("[1 ] 2 >>");  // a closing word that is not "]" ends the array too
    OwnedObject<PdfObject> array(r.Read());
    EXPECT_EQ(array->AsArray()->GetCount(), 1);
    TextReader s("[1 >> 2]");
    OwnedObject<PdfObject> cut(s.Read());
    EXPECT_EQ(cut->AsArray()->GetCount(), 1);
  }
  {
    TextReader r("<< /A 1 /B >> /C 2 >>");
    OwnedObject<PdfObject> dict(r.Read());
    ASSERT_TRUE(dict && dict->IsDictionary());
    EXPECT_EQ(dict->GetDict()->GetCount(), 2);
    EXPECT_EQ(dict->GetDict()->GetInteger("A"), 1);
    EXPECT_EQ(dict->GetDict()->GetInteger("C"), 2);
    EXPECT_FALSE(dict->GetDict()->KeyExist("B"));
  }
  {
    TextReader r("<< junk /K#41 (v) 7 /Sub << /X [1 2 3 0 R] >> /E / >> trailing");
    OwnedObject<PdfObject> dict(r.Read());
    ASSERT_TRUE(dict);
    PdfDictionary* d = dict->GetDict();
    EXPECT_EQ(Str(d->GetString("KA")), "v");
    EXPECT_EQ(d->GetDict("Sub")->GetArray("X")->GetCount(), 3);
    EXPECT_TRUE(d->GetDict("Sub")->GetArray("X")->GetElement(2)->IsReference());
    EXPECT_EQ(Str(d->GetString("E")), "");
    EXPECT_TRUE(d->KeyExist("E"));
    EXPECT_EQ(Str(r.reader.GetKeyword()), "trailing");  // the position went back before it
  }
  {
    // The empty name is a key too (compact files name resources by it).
    TextReader r("<< / 5 /A/ >>");
    OwnedObject<PdfObject> dict(r.Read());
    ASSERT_TRUE(dict && dict->IsDictionary());
    EXPECT_EQ(dict->GetDict()->GetCount(), 2);
    EXPECT_EQ(dict->GetDict()->GetInteger(""), 5);
    EXPECT_EQ(Str(dict->GetDict()->GetString("A")), "");
  }
  {
    TextReader r("<< /A 1 ");  // a dictionary cut off by the end of the file
    EXPECT_EQ(r.Read(), nullptr);
  }
  {
    // Keys of every length and form; a key the value's words would overwrite
    // if it were not kept; a repeated key keeps its last value. A parsed
    // dictionary holds no empty slots.
    const std::string longKey(40, 'k');
    TextReader r("<< /Type /Page /A#42 1 /" + longKey + " << /Inner [/x /y] >> /A 2 /Resources 3 /A 4 >>");
    OwnedObject<PdfObject> dict(r.Read());
    ASSERT_TRUE(dict);
    PdfDictionary* d = dict->GetDict();
    EXPECT_EQ(Str(d->GetString("Type")), "Page");
    EXPECT_EQ(d->GetInteger("AB"), 1);
    EXPECT_EQ(d->GetDict(longKey.c_str())->GetArray("Inner")->GetCount(), 2);
    EXPECT_EQ(d->GetInteger("A"), 4);
    EXPECT_EQ(d->GetInteger("Resources"), 3);
    EXPECT_EQ(d->GetCount(), 5);
    EXPECT_EQ(d->GetKeyStore().GetSlotCount(), 5);
  }
}

// Every prefix of a small object parses to null or to what was read, without
// reading out of bounds (the sanitizer build checks that).
TEST(SyntaxReaderTest, EveryTruncationFailsCleanly) {
  const std::string text =
      "<< /Type /X#41 /N [1 -2.5 (a\\(b\\)) <414> true null 3 0 R] /D << /E /F >> >>\n"
      "stream\r\nDATA\r\nendstream";
  for (size_t n = 0; n <= text.size(); ++n) {
    TextReader r(text.substr(0, n));
    OwnedObject<PdfObject> object(r.Read());
    if (object && object->IsStream()) {
      EXPECT_LE(object->AsStream()->GetRawSize(), n);
    }
  }
  TextReader whole(text);
  OwnedObject<PdfObject> object(whole.Read());
  ASSERT_TRUE(object && object->IsStream());
  EXPECT_EQ(object->AsStream()->GetRawSize(), 6u);
}

int ArrayDepth(const PdfObject* object) {
  int depth = 0;
  while (object && object->IsArray()) {
    ++depth;
    object = object->AsArray()->GetElement(0);
  }
  return depth;
}

TEST(SyntaxReaderTest, NestingLimit) {
  const int limit = kMaxObjectNesting;
  {
    TextReader r(std::string(limit, '[') + std::string(limit, ']'));
    OwnedObject<PdfObject> object(r.Read());
    EXPECT_EQ(ArrayDepth(object.Get()), limit);
  }
  {
    // One level more: the deepest array fails, so its parent ends empty.
    TextReader r(std::string(limit + 1, '[') + "1" + std::string(limit + 1, ']'));
    OwnedObject<PdfObject> object(r.Read());
    EXPECT_EQ(ArrayDepth(object.Get()), limit);
  }
  {
    std::string dicts;
    for (int i = 0; i < limit + 1; ++i) dicts += "<< /K ";
    dicts += "1";
    for (int i = 0; i < limit + 1; ++i) dicts += " >>";
    TextReader r(dicts);
    OwnedObject<PdfObject> object(r.Read());
    int depth = 0;
    for (PdfDictionary* d = object ? object->GetDict() : nullptr; d; d = d->GetDict("K")) ++depth;
    EXPECT_LE(depth, limit);
  }
  {
    // Far deeper input ends too, without exhausting the stack.
    TextReader r(std::string(200000, '['));
    OwnedObject<PdfObject> object(r.Read());
    EXPECT_EQ(ArrayDepth(object.Get()), limit);
  }
}

PdfStream* ReadStream(TextReader& r) {
  PdfObject* object = r.Read();
  if (object && !object->IsStream()) {
    PdfObject::Release(object);
    return nullptr;
  }
  return static_cast<PdfStream*>(object);
}

TEST(SyntaxReaderTest, StreamLengths) {
  struct Case {
    std::string text;
    int64_t size;  // -1: no stream
    int32_t dictLength;
  } cases[] = {
      // Length right; white space before the keyword is skipped.
      {"<< /Length 10 >>\nstream\n0123456789\r\nendstream", 10, 10},
      // Length short: the search finds the keyword 12 bytes after the data start.
      {"<< /Length 5 >>\nstream\r\n0123456789\r\nendstream", 12, 12},
      // Length beyond the file, or negative, or not a number: found by the search.
      {"<< /Length 99999999 >>\nstream\nabc\nendstream", 4, 4},
      {"<< /Length -4 >>\nstream\nabc\nendstream", 4, 4},
      {"<< /Length /X >>\nstream\nabc\nendstream", 4, 4},
      // Junk after "stream" up to the end of line is skipped.
      {"<< /Length 3 >>\nstream junk\rabc endstream", 3, 3},
      // A keyword that merely begins with "endstream" counts.
      {"<< /Length 3 >>\nstream\nabcendstreamX", 3, 3},
      // No "endstream" at all.
      {"<< /Length 3 >>\nstream\nabc endstrea", -1, 0},
      // An "endstream" that overlaps a broken one is still found.
      {"<< >>\nstream\nendstrendstream", 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextReader r(c.text);
    OwnedObject<PdfStream> stream(ReadStream(r));
    if (c.size < 0) {
      EXPECT_FALSE(stream);
      continue;
    }
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetRawSize(), static_cast<uint32_t>(c.size));
    EXPECT_EQ(stream->GetDict()->GetInteger("Length"), c.dictLength);
    EXPECT_EQ(stream->GetFileAccess(), &r.file);
  }
}

TEST(SyntaxReaderTest, StreamLengthIsMendedWithHandlerToo) {
  // Any non-null handler: the reader only hands it on here. The end test needs
  // only the raw bytes, so an encrypted stream is mended like a plain one.
  SecurityHandler* handler = reinterpret_cast<SecurityHandler*>(uintptr_t{0x10});
  for (const char* text : {"<< /Length 5 >>\nstream\r\n0123456789\r\nendstream",
                           "<< /Length 2000000000 >>\nstream\r\n0123456789\r\nendstream"}) {
    SCOPED_TRACE(text);
    TextReader r(text);
    r.reader.SetSecurityHandler(handler);
    OwnedObject<PdfStream> stream(ReadStream(r));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetRawSize(), 12u);
    EXPECT_EQ(stream->GetSecurityHandler(), handler);
  }
}

TEST(SyntaxReaderTest, StreamsCanBeRefused) {
  TextReader r("<< /Length 3 >>\nstream\nabc\nendstream");
  r.reader.SetStreamsAllowed(false);
  EXPECT_EQ(r.Read(), nullptr);
}

TEST(SyntaxReaderTest, SearchKeyword) {
  {
    // Backward, whole word: not inside 'xstartxref', found at the real one.
    const std::string text = "startxref 1 xstartxref 2 %%EOF";
    TextReader r(text);
    r.reader.SetPos(static_cast<int32_t>(text.size() - 9));
    EXPECT_TRUE(r.reader.SearchKeyword("startxref", true, false, 4096));
    EXPECT_EQ(r.reader.GetPos(), 0);
    r.reader.SetPos(static_cast<int32_t>(text.size() - 9));
    EXPECT_TRUE(r.reader.SearchKeyword("startxref", false, false, 4096));
    EXPECT_EQ(r.reader.GetPos(), 13);
  }
  {
    // A 2000-byte file: a backward search with limit 4096 from the end finds
    // the keyword wherever it stands.
    for (int at : {0, 1, 700, 1500, 1990}) {
      std::string text(2000, ' ');
      text.replace(at, 9, "startxref");
      TextReader r(text);
      r.reader.SetPos(2000 - 9);
      EXPECT_TRUE(r.reader.SearchKeyword("startxref", true, false, 4096)) << at;
      EXPECT_EQ(r.reader.GetPos(), at);
    }
  }
  {
    // Limits: a forward search slides only while i < start + length + limit.
    const std::string text = "012345678 trailer";
    TextReader r(text);
    EXPECT_FALSE(r.reader.SearchKeyword("trailer", true, true, 2));
    EXPECT_EQ(r.reader.GetPos(), 7);  // after the first fill
    r.reader.SetPos(0);
    EXPECT_TRUE(r.reader.SearchKeyword("trailer", true, true, 3));
    EXPECT_EQ(r.reader.GetPos(), 10);
    r.reader.SetPos(0);
    EXPECT_TRUE(r.reader.SearchKeyword("trailer", true, true, 0));
    r.reader.SetPos(15);  // the first fill does not fit
    EXPECT_FALSE(r.reader.SearchKeyword("trailer", true, true, 0));
    EXPECT_EQ(r.reader.GetPos(), 15);
    EXPECT_FALSE(r.reader.SearchKeyword("", true, true, 0));
  }
  {
    TextReader r("1obj obj");
    EXPECT_FALSE(r.reader.IsWholeWord(1, "obj"));  // keyword starts with a word byte, '1' before
    EXPECT_TRUE(r.reader.IsWholeWord(5, "obj"));
    EXPECT_TRUE(r.reader.IsWholeWord(0, "1obj"));
    TextReader eof("x%%EOF");
    EXPECT_TRUE(eof.reader.IsWholeWord(1, "%%EOF"));  // a delimiter first: the byte before is free
  }
}

TEST(SyntaxReaderTest, FindForwardAndLineSkipping) {
  TextReader r("abc endstream xyz");
  EXPECT_EQ(r.reader.FindForward("endstream", 0), 4);
  EXPECT_EQ(r.reader.GetPos(), 13);
  EXPECT_EQ(r.reader.FindForward("endstream", 0), -1);
  r.reader.SetPos(0);
  EXPECT_EQ(r.reader.FindForward("endstream", 12), -1);
  r.reader.SetPos(0);
  EXPECT_EQ(r.reader.FindForward("endstream", 13), 4);

  TextReader lines("a\r\nb\rc\nd");
  lines.reader.SkipEndOfLine();
  EXPECT_EQ(lines.reader.GetPos(), 3);
  lines.reader.SkipEndOfLine();
  EXPECT_EQ(lines.reader.GetPos(), 5);
  lines.reader.SkipEndOfLine();
  EXPECT_EQ(lines.reader.GetPos(), 7);
  lines.reader.SkipEndOfLine();
  EXPECT_EQ(lines.reader.GetPos(), 8);

  TextReader white("  % c\n\t x");
  white.reader.SkipWhiteSpace();
  EXPECT_EQ(white.reader.GetPos(), 8);

  TextReader numbers("17 x -3 1.9");
  EXPECT_EQ(numbers.reader.ReadNumber(), 17);
  EXPECT_EQ(numbers.reader.ReadNumber(), 0);
  EXPECT_EQ(numbers.reader.ReadNumber(), -3);
  EXPECT_EQ(numbers.reader.ReadNumber(), 1);
  EXPECT_EQ(numbers.reader.ReadNumber(), 0);
}

TEST(SyntaxReaderTest, BytesThroughTheWindow) {
  std::string text(3000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 13);
  TextReader r(text);
  uint8_t c = 0;
  for (int i = 2999; i >= 0; --i) {
    ASSERT_TRUE(r.reader.ReadCharAt(i, c));
    ASSERT_EQ(c, static_cast<uint8_t>(text[i])) << i;
  }
  for (int i = 0; i < 3000; i += 37) {
    ASSERT_TRUE(r.reader.ReadCharAt(i, c));
    ASSERT_EQ(c, static_cast<uint8_t>(text[i])) << i;
  }
  EXPECT_FALSE(r.reader.ReadCharAt(3000, c));
  EXPECT_FALSE(r.reader.ReadCharAt(-1, c));
  r.reader.SetPos(2998);
  EXPECT_TRUE(r.reader.ReadChar(c));
  EXPECT_TRUE(r.reader.ReadChar(c));
  EXPECT_FALSE(r.reader.ReadChar(c));
  EXPECT_EQ(r.reader.GetPos(), 3000);

  char block[4];
  r.reader.SetPos(2996);
  EXPECT_TRUE(r.reader.ReadBlock(block, 4));
  EXPECT_EQ(r.reader.GetPos(), 3000);
  r.reader.SetPos(2997);
  EXPECT_FALSE(r.reader.ReadBlock(block, 4));
  EXPECT_EQ(r.reader.GetPos(), 2997);

  // Positions are relative to the header offset.
  MemoryFileAccess file(text.data(), static_cast<uint32_t>(text.size()));
  SyntaxReader shifted;
  shifted.AttachFile(&file, 1000);
  ASSERT_TRUE(shifted.ReadCharAt(5, c));
  EXPECT_EQ(c, static_cast<uint8_t>(text[1005]));
  EXPECT_FALSE(shifted.ReadCharAt(2000, c));
}

}  // namespace
}  // namespace vz
