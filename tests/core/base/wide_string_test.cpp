/*
 * Exercises decoding of PDF text strings, the shared, counted storage of WideString, and its
 * conversions to code page 1252 and UTF-8. Most tests walk a table of inputs and turn the engine's
 * result into a standard string by explicit length, so zero units inside a string take part in the
 * comparison. The sharing tests read the reference count to tell a shared block, a unique one, a
 * locked one and no block at all apart. The last test repeats basic operations while allocation
 * fails and expects empty strings, with other owners untouched.
 */
#include "engine/core/base/wide_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/base/failing_allocator.h"

namespace vz {
namespace {

std::u16string Units(const WideString& s) { return std::u16string(s.c_str(), s.GetLength()); }
std::string Bytes(const ByteString& s) { return std::string(s.c_str(), s.GetLength()); }

// Goes through the pointer and length overload, so the input needs no terminator and may hold zero
// bytes.
WideString Decode(const std::vector<uint8_t>& bytes) {
  return DecodeTextString(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TEST(TextStringTest, DecodeTable) {
  // A leading FE FF selects big-endian UTF-16; without it each byte is looked up in
  // kPdfDocEncoding. Text between two 0x001B units is a language code and is dropped. A lone last
  // byte becomes the high half of a unit, so 0x42 gives 0x4200.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Values holding a zero unit are built with an explicit length, since construction from a bare
    // literal would stop at the zero.
    std::u16string expected;
  } cases[] = {
      {"mark alone", {0xFE, 0xFF}, u""},
      {"one unit", {0xFE, 0xFF, 0x00, 0x41}, u"A"},
      {"language escape",
       {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x1B, 0x65, 0x6E, 0x00, 0x1B, 0x00, 0x42},
       u"AB"},
      {"unclosed escape", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x1B, 0x65, 0x6E}, u"A"},
      {"only an escape", {0xFE, 0xFF, 0x00, 0x1B, 0x65, 0x6E, 0x00, 0x1B}, u""},
      {"odd length", {0xFE, 0xFF, 0x00, 0x41, 0x42}, u"A\x4200"},
      {"mark and one byte", {0xFE, 0xFF, 0x41}, std::u16string(1, u'\x4100')},
      {"surrogate pair kept", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, u"\xD83D\xDE00"},
      {"zero unit kept", {0xFE, 0xFF, 0x00, 0x00, 0x00, 0x41}, std::u16string(u"\0A", 2)},
      {"single FE is not a mark", {0xFE}, u"\x00FE"},
      {"FF FE is not a mark", {0xFF, 0xFE}, u"\x00FF\x00FE"},
      {"undefined codes", {0x80, 0xA0, 0x7F}, std::u16string(u"\x2022\x20AC\0", 3)},
      {"accents and ASCII", {0x18, 0x1F, 0x41, 0x09}, u"\x02D8\x02DC" u"A\t"},
      {"0x9E and 0xAD", {0x9E, 0xAD, 0xFF}, std::u16string(u"\x017E\0\x00FF", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Units(Decode(c.bytes)), c.expected) << c.name;
  }
  EXPECT_TRUE(DecodeTextString(nullptr, 5).IsEmpty());
  EXPECT_TRUE(DecodeTextString(ByteString()).IsEmpty());
  // The length 4 must be passed because the third byte is zero and would otherwise end the string.
  EXPECT_EQ(Units(DecodeTextString(ByteString("\xFE\xFF\x00\x41", 4))), u"A");
}

TEST(TextStringTest, DecodeNeverReadsPastTheBytes) {
  // Each prefix lives in a block of exactly its size, so a sanitizer build
  // catches any read beyond it.
  const uint8_t text[] = {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x1B, 0x65, 0x6E, 0x00};
  for (size_t n = 0; n <= sizeof text; ++n) {
    std::vector<uint8_t> prefix(text, text + n);
    WideString s = DecodeTextString(prefix.data(), static_cast<int32_t>(n));
    // A byte yields at most one unit: one each without the mark, one per pair after it.
    EXPECT_LE(s.GetLength(), static_cast<int32_t>(n));
  }
}

TEST(TextStringTest, PdfDocEncodingTable) {
  for (int b = 0; b < 0x18; ++b) EXPECT_EQ(kPdfDocEncoding[b], b);
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(kPdfDocEncoding[b], b);
  // Codes from 0xA1 up equal their Latin-1 values, except 0xAD, which is undefined and therefore 0
  // in the table.
  for (int b = 0xA1; b <= 0xFF; ++b) {
    if (b != 0xAD) {
      EXPECT_EQ(kPdfDocEncoding[b], b);
    }
  }
  const char16_t accents[] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kPdfDocEncoding[0x18 + i], accents[i]);
  EXPECT_EQ(kPdfDocEncoding[0x80], 0x2022);
  EXPECT_EQ(kPdfDocEncoding[0x8A], 0x2212);
  EXPECT_EQ(kPdfDocEncoding[0x93], 0xFB01);
  EXPECT_EQ(kPdfDocEncoding[0x9E], 0x017E);
  for (int b : {0x7F, 0x9F, 0xAD}) EXPECT_EQ(kPdfDocEncoding[b], 0) << b;
  EXPECT_EQ(kPdfDocEncoding[0xA0], 0x20AC);
  // Every defined code above 0x7F lies outside ASCII.
  for (int b = 0x80; b < 0xA0; ++b) EXPECT_TRUE(kPdfDocEncoding[b] == 0 || kPdfDocEncoding[b] > 0x7F);
}

TEST(WideStringTest, CompareTable) {
  // Compare yields exactly -1, 0 or 1. It goes unit by unit, so 'c' (0x63) sorts after 'D' (0x44),
  // and a prefix sorts before the longer string.
  struct Case {
    std::u16string a;
    std::u16string b;
    int expected;
  } cases[] = {
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"a", u"", 1},
      {u"ab", u"abc", -1},
      {u"abc", u"abD", 1},
      {u"\xFFFF", u"\x7FFF", 1},  // units compare unsigned
      {u"\xD83D", u"\xE000", -1},
      {u"same", u"same", 0},
  };
  for (const Case& c : cases) {
    WideString a(c.a.data(), static_cast<int32_t>(c.a.size()));
    WideString b(c.b.data(), static_cast<int32_t>(c.b.size()));
    EXPECT_EQ(a.Compare(b), c.expected);
    EXPECT_EQ(b.Compare(a), -c.expected);
    EXPECT_EQ(a == b, c.expected == 0);
  }
}

TEST(WideStringTest, SharingAndAppending) {
  WideString a(u"title");
  EXPECT_EQ(a.GetLength(), 5);
  WideString b(a);
  EXPECT_TRUE(b.SharesBlockWith(a));
  EXPECT_EQ(a.GetRefCountForTesting(), 2);
  // Writing to a shared block must first give b its own copy, which brings the count of a back to
  // 1.
  b += u'!';
  EXPECT_EQ(Units(a), u"title");
  EXPECT_EQ(Units(b), u"title!");
  EXPECT_EQ(a.GetRefCountForTesting(), 1);
  b += a;
  b += u"..";
  EXPECT_EQ(Units(b), u"title!title..");
  WideString c;
  c = b;
  c.SetAt(0, u'T');
  EXPECT_EQ(Units(b), u"title!title..");
  EXPECT_EQ(Units(c), u"Title!title..");
  EXPECT_EQ(Units(c.Mid(6, 5)), u"title");
  EXPECT_EQ(Units(c.Left(5)), u"Title");
  EXPECT_EQ(Units(c.Right(2)), u"..");
  // Taking the whole string needs no new block, so Mid(0) shares the existing one.
  EXPECT_TRUE(c.Mid(0).SharesBlockWith(c));
  EXPECT_EQ(c.Find(u'!'), 5);
  // The search starts at index 3, past the 't' at index 2, and finds the one after the '!'.
  EXPECT_EQ(c.Find(u't', 3), 6);
  EXPECT_EQ(c.Find(u'x'), -1);
  EXPECT_TRUE(WideString(static_cast<const char16_t*>(nullptr)).IsEmpty());
  EXPECT_TRUE(WideString(u"abc", 0).IsEmpty());
  // A count of 0 means the string holds no block.
  EXPECT_EQ(WideString(u"abc", 0).GetRefCountForTesting(), 0);
}

TEST(WideStringTest, BufferAndLocking) {
  WideString empty;
  EXPECT_EQ(empty.GetBuffer(0), nullptr);
  EXPECT_EQ(empty.LockBuffer(), nullptr);
  EXPECT_EQ(empty.GetRefCountForTesting(), 0);

  WideString s;
  char16_t* units = s.GetBuffer(8);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units[0], 0);
  units[0] = u'h';
  units[1] = u'i';
  // ReleaseBuffer without a length takes the text up to the first zero unit, so this terminator
  // decides that the result is "hi".
  units[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(Units(s), u"hi");
  s.GetBuffer(8);
  // Releasing with length 0 gives up the block instead of keeping an empty one.
  s.ReleaseBuffer(0);
  EXPECT_EQ(s.GetRefCountForTesting(), 0);

  // Locking a shared block: the other owner keeps the old units.
  WideString title(u"a\tb");
  WideString other(title);
  char16_t* locked = title.LockBuffer();
  ASSERT_NE(locked, nullptr);
  // The lock is recorded in the reference count itself. It outlasts ReleaseBuffer, and while it is
  // set the block is not shared, because a holder of the raw pointer could still change the units.
  EXPECT_EQ(title.GetRefCountForTesting(), kStringLocked);
  EXPECT_FALSE(title.SharesBlockWith(other));
  for (int i = 0; i < title.GetLength(); ++i) {
    if (locked[i] < 32) locked[i] = u' ';
  }
  title.ReleaseBuffer(title.GetLength());
  EXPECT_EQ(Units(title), u"a b");
  EXPECT_EQ(Units(other), u"a\tb");
  EXPECT_EQ(title.GetRefCountForTesting(), kStringLocked);

  // Copying the locked string copies its units.
  WideString copy(title);
  EXPECT_FALSE(copy.SharesBlockWith(title));
  EXPECT_EQ(copy.GetRefCountForTesting(), 1);
  WideString assigned;
  assigned = title;
  EXPECT_FALSE(assigned.SharesBlockWith(title));
  EXPECT_EQ(Units(assigned), u"a b");

  // Assigning an empty string lets go of the locked block.
  title = WideString();
  EXPECT_EQ(title.GetRefCountForTesting(), 0);
}

TEST(WideStringTest, LocalCodePage) {
  // Byte 0x81 has no character in 1252 and maps to the control unit of the same value, so it can
  // be turned back.
  ByteString local("A\x80\x81\x9F\xE9", 5);
  WideString wide = FromLocalString(local);
  EXPECT_EQ(Units(wide), u"A\x20AC\x0081\x0178\x00E9");
  EXPECT_EQ(Bytes(ToLocalString(wide)), Bytes(local));

  // Every byte survives the round trip.
  ByteString all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Bytes(ToLocalString(FromLocalString(all))), Bytes(all));

  // Units that 1252 cannot express become '?', and a surrogate pair counts as one character.
  // U+0080 is refused because byte 0x80 already stands for U+20AC.
  struct Case {
    std::u16string wide;
    std::string local;
  } cases[] = {
      {u"\x4E2D" u"x", "?x"},
      {u"\x0080\x009F", "??"},       // C1 controls that 1252 uses for other characters
      {u"\xD83D\xDE00" u"a", "?a"},  // one character, one '?'
      {u"\xDE00", "?"},
      {u"\x2122", "\x99"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    WideString w(c.wide.data(), static_cast<int32_t>(c.wide.size()));
    EXPECT_EQ(Bytes(ToLocalString(w)), c.local);
  }
  EXPECT_TRUE(FromLocalString(ByteString()).IsEmpty());
}

TEST(WideStringTest, Utf8) {
  // The pair D83D DE00 joins to U+1F600, hence four UTF-8 bytes.
  struct Case {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {u"Hello", "Hello"},
      {u"\x00E9t\x00E9", "\xC3\xA9t\xC3\xA9"},
      {u"\x20AC", "\xE2\x82\xAC"},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    WideString w(c.wide.data(), static_cast<int32_t>(c.wide.size()));
    EXPECT_EQ(Bytes(w.ToUtf8()), c.utf8);
    EXPECT_EQ(Units(WideString::FromUtf8(ByteStringView(c.utf8.data(), static_cast<int32_t>(c.utf8.size())))),
              c.wide);
  }
  EXPECT_EQ(Bytes(WideString(u"\xD800x").ToUtf8()), "\xEF\xBF\xBDx");  // unpaired surrogate
  EXPECT_EQ(Bytes(WideString(u"x\xDC00").ToUtf8()), "x\xEF\xBF\xBD");
  // The number of U+FFFD units matters: C0 and AF are replaced one by one, whereas a truncated,
  // surrogate or too large sequence is consumed whole and gives a single one.
  struct Bad {
    const char* utf8;
    std::u16string wide;
  } bad[] = {
      {"\xC0\xAF", u"\xFFFD\xFFFD"},          // overlong lead
      {"\xE2\x82", u"\xFFFD"},                // truncated
      {"\xED\xA0\x80", u"\xFFFD"},            // encoded surrogate
      {"a\x80" "b", u"a\xFFFD" u"b"},         // stray continuation
      {"\xF4\x90\x80\x80", u"\xFFFD"},        // beyond U+10FFFF
  };
  for (const Bad& b : bad) EXPECT_EQ(Units(WideString::FromUtf8(b.utf8)), b.wide) << b.utf8;
}

TEST(WideStringTest, OutOfMemoryLeavesStringsEmpty) {
  // Created before allocation starts to fail, so it owns a real block.
  WideString kept(u"kept");
  testing_support::FailingAllocatorScope failing(0);
  EXPECT_TRUE(WideString(u"abc").IsEmpty());
  WideString copy(kept);
  // Copying only shares the block, but appending needs a new one. The failure empties copy and
  // drops its share, leaving kept as sole owner.
  copy += u'x';
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(Units(kept), u"kept");
  EXPECT_TRUE(Decode({0xFE, 0xFF, 0x00, 0x41}).IsEmpty());
  EXPECT_TRUE(Decode({0x41}).IsEmpty());
  EXPECT_TRUE(kept.ToUtf8().IsEmpty());
  EXPECT_TRUE(FromLocalString(ByteString()).IsEmpty());
  EXPECT_EQ(kept.LockBuffer(), kept.c_str());  // a unique block locks in place
}

}  // namespace
}  // namespace vz
