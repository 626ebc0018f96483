/*
 * Checks the engine's byte string through its public interface: construction, sharing, growth,
 * searching, comparison, formatting, locking and failed allocations. Contents are compared through
 * Str, while SharesBlockWith and the testing accessors for reference count and capacity show which
 * block lies behind a string. A reference count of 0 stands for a string without a block. The last
 * test swaps in an allocator that fails on demand, to show that a string which cannot get memory
 * ends up empty and leaves its former sharers intact.
 */
#include "engine/core/base/byte_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tests/core/base/failing_allocator.h"

namespace vz {
namespace {

// The length is passed on, so embedded NULs reach the std::string and take part in comparisons.
std::string Str(const ByteString& s) { return std::string(s.c_str(), s.GetLength()); }

TEST(ByteStringTest, ConstructorsGivingEmpty) {
  const char* text = "abc";
  const uint8_t bytes[] = {1, 2, 3};
  // A negative length means empty for bytes, but for char text it means measuring up to the NUL,
  // as the next test shows with "abc" and -5.
  ByteString cases[] = {
      ByteString(static_cast<const char*>(nullptr), -1),
      ByteString("", -1),
      ByteString(text, 0),
      ByteString(bytes, -5),
      ByteString(bytes, 0),
      ByteString(ByteStringView()),
      ByteString(ByteStringView(), ByteStringView("")),
  };
  for (const ByteString& s : cases) {
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetRefCountForTesting(), 0);  // no block at all
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.AsView().data(), nullptr);
  }
}

TEST(ByteStringTest, ConstructorsWithContents) {
  EXPECT_EQ(Str(ByteString("abc", -5)), "abc");  // a negative length measures
  EXPECT_EQ(Str(ByteString("abcdef", 2)), "ab");
  // The middle byte is NUL; with an explicit length it counts as content, so the length is 3 and
  // not 1.
  const uint8_t bytes[] = {'x', 0, 'y'};
  ByteString withNul(bytes, 3);
  EXPECT_EQ(withNul.GetLength(), 3);
  EXPECT_EQ(withNul[2], 'y');
  ByteString zero('\0');
  EXPECT_EQ(zero.GetLength(), 1);
  EXPECT_EQ(Str(ByteString(ByteStringView("ab"), ByteStringView("cd"))), "abcd");
  EXPECT_EQ(Str(ByteString(ByteStringView(), ByteStringView("cd"))), "cd");
  ByteString a("ab");
  EXPECT_EQ(Str(a + "cd"), "abcd");
  EXPECT_EQ(Str("<" + a), "<ab");
  EXPECT_EQ(Str(a + a), "abab");
  // Every completed string is NUL-terminated.
  EXPECT_EQ(ByteString("abcdef", 3).c_str()[3], '\0');
}

TEST(ByteStringTest, CopyOnWrite) {
  ByteString first("hello");
  ByteString copy(first);
  EXPECT_TRUE(copy.SharesBlockWith(first));
  EXPECT_EQ(first.GetRefCountForTesting(), 2);

  // Appending to a shared string must leave the other holder alone: copy moves to a block of its
  // own, and the count of the old block falls from 2 to 1.
  copy += " world";
  EXPECT_EQ(Str(first), "hello");
  EXPECT_EQ(Str(copy), "hello world");
  EXPECT_FALSE(copy.SharesBlockWith(first));
  EXPECT_EQ(copy.GetRefCountForTesting(), 1);
  EXPECT_EQ(first.GetRefCountForTesting(), 1);

  ByteString assigned;
  assigned = first;
  EXPECT_TRUE(assigned.SharesBlockWith(first));
  // Assignment shares the block just as copying does; this first write is what separates the two
  // strings.
  assigned.SetAt(0, 'J');
  EXPECT_EQ(Str(assigned), "Jello");
  EXPECT_EQ(Str(first), "hello");

  ByteString shared(first);
  char* buffer = shared.GetBuffer(2);  // shared: a private copy first
  buffer[0] = 'c';
  shared.ReleaseBuffer();
  EXPECT_EQ(Str(shared), "cello");
  EXPECT_EQ(Str(first), "hello");

  ByteString moved(std::move(shared));
  EXPECT_EQ(Str(moved), "cello");
  EXPECT_TRUE(shared.IsEmpty());  // NOLINT: moved-from state is defined as empty
}

TEST(ByteStringTest, AppendUsesSpareCapacity) {
  ByteString s;
  char* buffer = s.GetBuffer(100);
  ASSERT_NE(buffer, nullptr);
  std::memcpy(buffer, "abc", 3);
  // Bytes written through the raw pointer do not change the length; it becomes 3 only here.
  s.ReleaseBuffer(3);
  EXPECT_EQ(Str(s), "abc");
  const char* before = s.c_str();
  s += "def";
  s += 'g';
  EXPECT_EQ(s.c_str(), before);  // no new block
  EXPECT_EQ(s.GetCapacityForTesting(), 100);
  EXPECT_EQ(Str(s), "abcdefg");

  // Without spare room the new block holds the new length and half the old
  // one more, for the appends that may follow.
  ByteString t("ab");
  t += "cd";
  // The new length is 4 and half of the old length 2 adds 1, hence 5.
  EXPECT_EQ(t.GetCapacityForTesting(), 5);
  t += ByteString();
  t += "";
  // A null pointer adds nothing, even with a length of 3.
  t.ConcatInPlace(3, nullptr);
  EXPECT_EQ(Str(t), "abcd");
}

TEST(ByteStringTest, OperandsMayComeFromTheStringItself) {
  ByteString s("abcdef");
  // The sources in this test point into the string's own block, so their bytes must be read before
  // that block is overwritten or given up.
  s = s.c_str() + 2;
  EXPECT_EQ(Str(s), "cdef");
  s += s;
  EXPECT_EQ(Str(s), "cdefcdef");
  s.Load(s.raw_str() + 1, 3);
  EXPECT_EQ(Str(s), "def");
  s = s.AsView();
  EXPECT_EQ(Str(s), "def");
  s.Format("[%s]", s.c_str());
  EXPECT_EQ(Str(s), "[def]");
  s = s;  // NOLINT: self-assignment
  EXPECT_EQ(Str(s), "[def]");
}

TEST(ByteStringTest, Substrings) {
  const ByteString s("abcdef");
  // A negative start counts as 0 without shortening the count, so Mid(-3, 2) gives "ab". A
  // negative count gives an empty string, and a count past the end is cut. Mid(1, INT_MAX) would
  // overflow if start and count were simply added.
  struct Case {
    const char* name;
    ByteString result;
    const char* expected;
  } cases[] = {
      {"Mid(-3,2)", s.Mid(-3, 2), "ab"},
      {"Mid(2,2)", s.Mid(2, 2), "cd"},
      {"Mid(4,100)", s.Mid(4, 100), "ef"},
      {"Mid(len,1)", s.Mid(6, 1), ""},
      {"Mid(len+4,1)", s.Mid(10, 1), ""},
      {"Mid(1,-2)", s.Mid(1, -2), ""},
      {"Mid(3)", s.Mid(3), "def"},
      {"Mid(-5)", s.Mid(-5), "abcdef"},
      {"Mid(INT_MIN)", s.Mid(INT_MIN), "abcdef"},
      {"Mid(1,INT_MAX)", s.Mid(1, INT_MAX), "bcdef"},
      {"Left(-1)", s.Left(-1), ""},
      {"Left(2)", s.Left(2), "ab"},
      {"Right(2)", s.Right(2), "ef"},
      {"Right(0)", s.Right(0), ""},
      {"Right(len+1)", s.Right(7), "abcdef"},
      {"empty Mid", ByteString().Mid(0, 3), ""},
      {"empty Right", ByteString().Right(3), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str(c.result), c.expected) << c.name;
    // Empty results must hold no block, even when they are cut from a string that has one.
    if (c.result.IsEmpty()) {
      EXPECT_EQ(c.result.GetRefCountForTesting(), 0) << c.name;
    }
  }
  // A request that covers the whole string, like Right(7) of six bytes, returns the same block; a
  // true part gets its own.
  EXPECT_TRUE(s.Mid(0, 6).SharesBlockWith(s));
  EXPECT_TRUE(s.Right(7).SharesBlockWith(s));
  EXPECT_TRUE(s.Left(6).SharesBlockWith(s));
  EXPECT_FALSE(s.Mid(1, 2).SharesBlockWith(s));
}

TEST(ByteStringTest, Find) {
  const ByteString s("abcabc");
  // Results count from the beginning of the string, not from start: searching "bc" from 2 skips
  // the match at 1 and gives 4.
  struct Case {
    ByteString subject;
    ByteStringView pattern;
    int32_t start;
    int32_t expected;
  } cases[] = {
      {s, "bc", 0, 1},
      {s, "bc", 2, 4},
      {s, "abc", 1, 3},
      {s, "c", 5, 5},      // at the very end
      {s, "abcd", 0, -1},  // runs past the end
      {s, "", 0, -1},      // empty pattern
      {ByteString(), "a", 0, -1},
      {s, "a", -4, 0},     // negative start counts as 0
      {s, "a", 6, -1},     // start at the end
      {s, "a", 100, -1},   // start past the end
      {s, "x", 0, -1},
  };
  for (const Case& c : cases) {
    // An empty view may have null data, which std::string must not be given.
    EXPECT_EQ(c.subject.Find(c.pattern, c.start), c.expected)
        << Str(c.subject) << " / " << std::string(c.pattern.data() ? c.pattern.data() : "")
        << " @" << c.start;
  }
  EXPECT_EQ(s.Find('c'), 2);
  EXPECT_EQ(s.Find('c', 3), 5);

  const uint8_t range[] = {1, 2, 1, 2, 3};
  const uint8_t pattern[] = {2, 3};
  EXPECT_EQ(FindBytes(range, 5, pattern, 2), range + 3);
  // With 4 of the 5 bytes in range, the 2 at index 3 has no 3 after it.
  EXPECT_EQ(FindBytes(range, 4, pattern, 2), nullptr);  // the match lies beyond the range
  EXPECT_EQ(FindBytes(range, 5, pattern, 0), nullptr);
  EXPECT_EQ(FindBytes(range, 1, pattern, 2), nullptr);
}

TEST(ByteStringTest, CompareAndEquality) {
  // Compare must give exactly -1, 0 or 1. Bytes count as unsigned, so 0x80 ranks above 0x7F even
  // where char is signed, and a string that is a prefix of another ranks below it.
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"ab", "abc", -1},  {"abc", "ab", 1},   {"abc", "abD", 1},  // 0x63 > 0x44
      {"", "", 0},        {"", "a", -1},      {"a", "", 1},
      {"\x80", "\x7f", 1}, {"\xff", "\x80", 1}, {"same", "same", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteString(c.a).Compare(c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(ByteString(c.a) == ByteString(c.b), c.expected == 0) << c.a << " vs " << c.b;
  }
  ByteString empty;
  EXPECT_TRUE(empty == "");
  EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
  EXPECT_TRUE(empty == ByteStringView());
  EXPECT_TRUE(empty == ByteString());
  EXPECT_FALSE(empty == "a");
  ByteString name("Type");
  EXPECT_TRUE(name == "Type");
  EXPECT_TRUE(name != "Typ");
  // The view's length of 4 leaves out the X, so the two match.
  EXPECT_TRUE(name == ByteStringView("TypeX", 4));
  EXPECT_TRUE(ByteStringView("Type") == name);
  EXPECT_TRUE(ByteString("a") < ByteString("b"));
}

TEST(ByteStringTest, GetID) {
  // The first four bytes are packed with the first one highest and missing ones as 0: F is 0x46
  // and l is 0x6C, so "Fl" gives 0x466C0000. Longer names are cut, so "DeviceRGB" has the id of
  // "Devi". The case with 0xFF and 0x80 would show a sign extension.
  struct Case {
    ByteStringView name;
    uint32_t id;
  } cases[] = {
      {"Fl", 0x466C0000u},        {"A85", 0x41383500u},        {"", 0u},
      {"DeviceRGB", 0x44657669u}, {"ASCIIHexDecode", 0x41534349u}, {"\xff\x80", 0xFF800000u},
      {"Norm", 0x4E6F726Du},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteString(c.name).GetID(), c.id);
    EXPECT_EQ(c.name.GetID(), c.id);
  }
  // The argument is an offset: from 2, "xxFl" reads as "Fl". At or past the end the id is 0.
  EXPECT_EQ(ByteString("xxFl").GetID(2), 0x466C0000u);
  EXPECT_EQ(ByteString("Fl").GetID(2), 0u);
  EXPECT_EQ(ByteString("Fl").GetID(9), 0u);
}

TEST(ByteStringTest, DirectBufferAccess) {
  ByteString empty;
  // Null is the expected answer to a request for no room, not a sign of failure.
  EXPECT_EQ(empty.GetBuffer(0), nullptr);
  EXPECT_TRUE(empty.IsEmpty());

  ByteString s;
  char* buffer = s.GetBuffer(10);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(s.GetLength(), 0);
  s.ReleaseBuffer(0);
  EXPECT_EQ(s.GetRefCountForTesting(), 0);  // empty again: no block

  buffer = s.GetBuffer(10);
  std::strcpy(buffer, "hi there");
  s.ReleaseBuffer();  // measures up to the NUL
  EXPECT_EQ(Str(s), "hi there");

  // A unique block with enough room is handed back unchanged; a bigger request
  // keeps contents and length.
  EXPECT_EQ(s.GetBuffer(5), s.c_str());
  // Growing can replace the block, so the earlier pointer in buffer must not be used after this
  // call.
  char* grown = s.GetBuffer(50);
  EXPECT_EQ(s.GetLength(), 8);
  EXPECT_EQ(std::string(grown), "hi there");
  EXPECT_EQ(s.GetCapacityForTesting(), 50);
  s.ReleaseBuffer(2);
  EXPECT_EQ(Str(s), "hi");

  // Without any NUL the measure stops at the capacity.
  ByteString full;
  buffer = full.GetBuffer(4);
  std::memset(buffer, 'z', 5);  // the terminator slot as well
  full.ReleaseBuffer();
  EXPECT_EQ(Str(full), "zzzz");
  full.ReleaseBuffer(1000);  // cut at the capacity
  EXPECT_EQ(full.GetLength(), 4);
}

TEST(ByteStringTest, Format) {
  ByteString s;
  s.Format("%s,%d,%d", "Helv", 12, -1);
  EXPECT_EQ(Str(s), "Helv,12,-1");

  // The volatile pointer hides the null from the compiler. The expected text comes from snprintf,
  // because what %s prints for null depends on the C library.
  const char* volatile nothing = nullptr;
  s.Format("%s", nothing);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%s", nothing);
  EXPECT_EQ(Str(s), expected);

  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetRefCountForTesting(), 0);

  // Wide items that a fixed bound would miss.
  s.Format("%f", 1e300);
  // 1e300 has 301 digits before the point; the point and six decimals add 7.
  EXPECT_EQ(s.GetLength(), 301 + 7);
  s.Format("%*d|%.*s", 3000, 7, 2, "abcdef");
  // The 7 is padded to 3000 characters, then come the bar and the first two letters.
  EXPECT_EQ(s.GetLength(), 3000 + 3);
  EXPECT_EQ(Str(s.Right(3)), "|ab");
  s.Format("%lld %c%%", static_cast<long long>(INT64_MIN), 'x');
  EXPECT_EQ(Str(s), "-9223372036854775808 x%");

  // A NUL produced by %c ends the string, as measuring up to the first NUL does.
  s.Format("ab%cde", 0);
  EXPECT_EQ(Str(s), "ab");

  ByteString shared("keep");
  ByteString other(shared);
  // Formatting must not write into the block that shared still uses.
  other.Format("%d", 5);
  EXPECT_EQ(Str(shared), "keep");
  EXPECT_EQ(Str(other), "5");
}

TEST(ByteStringTest, LockedBlocks) {
  ByteString locked("abc");
  ByteString sharer(locked);
  // A locked block carries kStringLocked in place of a count and is not shared: copies out of it
  // duplicate the bytes, and a non-empty assignment writes into it. That keeps the pointer in
  // units usable until the string gives up the block.
  char* units = locked.LockBuffer();
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(locked.GetRefCountForTesting(), kStringLocked);
  EXPECT_FALSE(locked.SharesBlockWith(sharer));  // made private before locking
  EXPECT_EQ(sharer.GetRefCountForTesting(), 1);

  ByteString copy(locked);
  EXPECT_FALSE(copy.SharesBlockWith(locked));
  EXPECT_EQ(copy.GetRefCountForTesting(), 1);
  EXPECT_EQ(Str(copy), "abc");
  EXPECT_EQ(locked.GetRefCountForTesting(), kStringLocked);

  ByteString assigned("zz");
  assigned = locked;  // copies instead of sharing
  EXPECT_FALSE(assigned.SharesBlockWith(locked));
  EXPECT_EQ(Str(assigned), "abc");

  // Assigning into a locked block copies into it; the caller's pointer stays valid.
  locked = ByteString("xy");
  EXPECT_EQ(locked.c_str(), units);
  EXPECT_EQ(Str(locked), "xy");
  EXPECT_EQ(locked.GetRefCountForTesting(), kStringLocked);
  units[0] = 'X';
  // This sets the length but does not unlock the block.
  locked.ReleaseBuffer(2);
  EXPECT_EQ(Str(locked), "Xy");
  EXPECT_EQ(locked.GetRefCountForTesting(), kStringLocked);

  ByteString stillLocked(locked);
  // Despite its name, stillLocked is an ordinary copy with a count of its own, so the move may
  // replace its block.
  stillLocked = std::move(copy);  // a move into a plain string just takes the block
  EXPECT_EQ(Str(stillLocked), "abc");

  // Emptying gives up the block and the lock with it, so units must not be used after this.
  locked = ByteString();  // an empty source empties the locked string
  EXPECT_TRUE(locked.IsEmpty());
  EXPECT_EQ(locked.GetRefCountForTesting(), 0);
  EXPECT_EQ(locked.LockBuffer(), nullptr);
}

TEST(ByteStringTest, OutOfMemoryLeavesStringsEmpty) {
  ByteString kept("kept");
  // Allocations fail from here on. Declaring kept first matters: its block comes from the manager
  // that was current before, and it is destroyed only after the scope has put the default manager
  // back.
  testing_support::FailingAllocatorScope failing(0);
  EXPECT_TRUE(ByteString("abc").IsEmpty());
  EXPECT_TRUE(ByteString('c').IsEmpty());
  EXPECT_TRUE(ByteString(ByteStringView("a"), ByteStringView("b")).IsEmpty());

  ByteString copy(kept);  // sharing needs no memory
  EXPECT_EQ(Str(copy), "kept");
  copy += "more";  // needs a new block: fails, the string is empty, the source intact
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(Str(kept), "kept");
  EXPECT_EQ(kept.GetRefCountForTesting(), 1);

  ByteString other(kept);
  // Writing needs a private copy first; when that fails, other becomes empty instead of changing
  // the bytes it shares with kept.
  other.SetAt(0, 'x');
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(Str(kept), "kept");

  ByteString buffer;
  EXPECT_EQ(buffer.GetBuffer(10), nullptr);
  // After the failed GetBuffer there is no block, so a length of 3 must be ignored.
  buffer.ReleaseBuffer(3);
  EXPECT_TRUE(buffer.IsEmpty());

  ByteString formatted;
  formatted.Format("%d", 42);
  EXPECT_TRUE(formatted.IsEmpty());
  // A part needs a new block and fails, while all four bytes can share the old block and need no
  // memory.
  EXPECT_TRUE(kept.Mid(1, 2).IsEmpty());
  EXPECT_TRUE(kept.Left(4).SharesBlockWith(kept));

  // The constructor uses up the one allocation granted. Load then needs room for two bytes where
  // there was one, fails, and the old "x" is gone too.
  failing.SetRemaining(1);
  ByteString one("x");
  EXPECT_EQ(Str(one), "x");
  one.Load(reinterpret_cast<const uint8_t*>("yz"), 2);
  EXPECT_TRUE(one.IsEmpty());
}

}  // namespace
}  // namespace vz
