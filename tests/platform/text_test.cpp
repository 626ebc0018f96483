// The UTF-16 helpers and the class library's string: the pieces the shell
// parses command lines, registry values and dialog input with.
#include "tests/support/winelib_gtest.h"

#include "platform/afx_string.h"
#include "platform/utf16.h"

namespace {

// Brings wide text into a form that can be compared with plain literals and printed in failure
// messages.
std::string Utf8(const wchar_t* text) {
  char buffer[512];
  vz::Utf16ToUtf8(text, buffer, sizeof(buffer));
  return buffer;
}

TEST(Utf16, NumbersParseAsFarAsTheDigitsGo) {
  // The used count includes leading spaces and the sign, so "  -7x" uses 4 units. A sign without
  // digits uses none, and a leading zero does not mean octal.
  struct Case {
    const wchar_t* text;
    long value;
    int used;
  } cases[] = {
      {L"42", 42, 2},           {L"  -7x", -7, 4},   {L"+3", 3, 2},   {L"", 0, 0},
      {L"abc", 0, 0},           {L"-", 0, 0},        {L"0250%", 250, 4},
      {L"99999999999", 0x7FFFFFFF, 11},  // saturates instead of overflowing
  };
  for (const Case& c : cases) {
    const wchar_t* end = nullptr;
    EXPECT_EQ(c.value, vz::Utf16ToLong(c.text, &end)) << Utf8(c.text);
    EXPECT_EQ(c.used, end - c.text) << Utf8(c.text);
  }
  // The end pointer is optional, and null text counts as 0.
  EXPECT_EQ(0, vz::Utf16ToLong(nullptr));
}

TEST(Utf16, LengthCompareAndBoundedCopy) {
  EXPECT_EQ(0u, vz::Utf16Length(nullptr));
  EXPECT_EQ(5u, vz::Utf16Length(L"x.pdf"));
  EXPECT_EQ(0, vz::Utf16CompareNoCase(L"X.PDF", L"x.pdf"));
  EXPECT_LT(vz::Utf16Compare(L"a", L"b"), 0);
  // The shorter string is a prefix apart from case, so the longer one sorts after it.
  EXPECT_GT(vz::Utf16CompareNoCase(L"ab", L"A"), 0);
  // Units above 0x7FFF compare as unsigned.
  EXPECT_GT(vz::Utf16Compare(L"\u5b8b", L"a"), 0);
  // Room for three characters and the terminator: longer text is cut to "lon" and reported as
  // false, while "abc" just fits.
  wchar_t shortBuffer[4];
  EXPECT_FALSE(vz::Utf16CopyBounded(shortBuffer, 4, L"long text"));
  EXPECT_EQ("lon", Utf8(shortBuffer));
  EXPECT_TRUE(vz::Utf16CopyBounded(shortBuffer, 4, L"abc"));
  EXPECT_EQ("abc", Utf8(shortBuffer));
}

TEST(CStringTest, PiecesReplaceAndFormat) {
  CString s(L"D:20070808120000+08'00'");
  EXPECT_EQ("2007", Utf8(s.Mid(2, 4)));
  EXPECT_EQ("", Utf8(s.Mid(40, 2)));  // beyond the end: empty
  EXPECT_EQ("'00'", Utf8(s.Right(4)));
  CString percent(L"25%%");
  EXPECT_EQ(2, percent.Replace(L"%", L""));
  EXPECT_EQ("25", Utf8(percent));
  CString title;
  title.Format(L"[%d/%d]Pelix Vizezo", 1, 12);
  EXPECT_EQ("[1/12]Pelix Vizezo", Utf8(title));
  CString date;
  // The width pads on the left with spaces, so "8" becomes " 8" and the empty string two spaces.
  date.Format(L"%s-%2s-%2s", L"2007", L"8", L"");
  EXPECT_EQ("2007- 8-  ", Utf8(date));
  CString self(L"abc");
  // The source points into the string's own buffer, so growing that buffer must not lose the text
  // before it is copied.
  self += static_cast<const wchar_t*>(self);  // appending itself
  EXPECT_EQ("abcabc", Utf8(self));
  EXPECT_EQ(0, CString(L"File.PDF").Right(4).CompareNoCase(L".pdf"));
}

TEST(CStringTest, LoadsTheProgramsStrings) {
  CString text;
  ASSERT_TRUE(text.LoadString(302));
  EXPECT_EQ("Menu", Utf8(text));
  // A failed load empties the string; the "Menu" from before does not remain.
  EXPECT_FALSE(text.LoadString(9999));
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
