// The command line that the file association hands to the program.
#include "tests/support/winelib_gtest.h"

#include "shell/command_line.h"
#include "tests/shell/shell_test_support.h"

namespace vz_test {
namespace {

TEST(CommandLine, TokensAndTheNamesTheyGive) {
  struct Case {
    const wchar_t* line;
    const char* pdf;
    int page;
    const char* bValue;
    int tokens;
  } cases[] = {
      {L"\"\\My Documents\\a b.pdf\"", "\\My Documents\\a b.pdf", -1, "", 1},
      {L"-p 3 x.PDF", "x.PDF", 3, "", 3},
      {L"-p x.pdf", "x.pdf", 0, "", 2},          // the page reads 0 and the name is taken too
      {L"-b x.pdf", "", -1, "x.pdf", 2},         // only the value of -b: nothing to open
      {L"a.pdf\tb.pdf", "b.pdf", -1, "", 2},     // the last .pdf wins
      {L"a.pdf \"\" b.pdf", "a.pdf", -1, "", 1},  // an empty quoted token ends the list
      {L"\"unterminated.pdf", "unterminated.pdf", -1, "", 1},
      {L"  notes.txt  -zw ", "", -1, "", 2},
      {L"", "", -1, "", 0},
      {L"pdf", "", -1, "", 1},  // shorter than ".pdf"
  };
  for (const Case& c : cases) {
    CCommandLineArgs args;
    ParseCommandLine(&args, c.line);
    EXPECT_EQ(c.pdf, Utf8(args.m_pdfName)) << Utf8(c.line);
    EXPECT_EQ(c.page, args.m_page) << Utf8(c.line);
    EXPECT_EQ(c.bValue, Utf8(args.m_bValue)) << Utf8(c.line);
    EXPECT_EQ(c.tokens, args.m_tokens.GetSize()) << Utf8(c.line);
  }
}

TEST(CommandLine, FdfNamesAndAReusedParser) {
  CCommandLineArgs args;
  ParseCommandLine(&args, L"form.FDF doc.pdf -p 7");
  EXPECT_EQ("form.FDF", Utf8(args.m_fdfName));
  EXPECT_EQ(7, args.m_page);
  ParseCommandLine(&args, L"other.pdf");
  EXPECT_EQ("", Utf8(args.m_fdfName));
  EXPECT_EQ(-1, args.m_page);
  EXPECT_EQ(1, args.m_tokens.GetSize());
  EXPECT_EQ("other.pdf", Utf8(args.m_pdfName));
}

}  // namespace
}  // namespace vz_test
