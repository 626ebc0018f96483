// pdfprobe --pages on every corpus file the parser opens: exit status 0, the
// manifest's page count, and one well-formed line per page in index order.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support/corpus_manifest.h"
#include "tests/support/shell.h"

namespace {

using vz_test::Quote;
using vz_test::RunShell;

TEST(AuditPagesLines, EveryOpenedCorpusFileListsEachPageOnce) {
  const std::string probe = vz_test::BuiltProgram(std::string(VZ_BUILD_DIR) + "/tools/pdfprobe");
  int checked = 0;
  for (const vz_test::CorpusFile& file : vz_test::ReadCorpusManifest()) {
    // Rows without a usable page count carry -1 and give nothing to compare with.
    if (file.pages < 0 || file.encryption == "aes-256") continue;
    SCOPED_TRACE(file.name);
    std::string command = probe + " " + Quote(file.path) + " --pages";
    if (!file.userPassword.empty()) command += " --password " + Quote(file.userPassword);
    int exitCode = -1;
    // exitCode becomes -1 when the command did not exit normally, so the check for 0 rejects that
    // too.
    std::istringstream lines(RunShell(command + " 2>/dev/null", &exitCode));
    ASSERT_EQ(exitCode, 0);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "result 0");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "pages " + std::to_string(file.pages));
    int next = 0;
    while (std::getline(lines, line)) {
      int index = -1, turns = -1, used = 0;
      double width = 0, height = 0;
      // %n stores the characters consumed but does not count in sscanf's result, hence 4 and not
      // 5. For "page 0 612 792 0" used is 16, the whole line; trailing text would make the line
      // longer.
      ASSERT_EQ(std::sscanf(line.c_str(), "page %d %lf %lf %d%n", &index, &width, &height, &turns, &used), 4)
          << line;
      EXPECT_EQ(static_cast<size_t>(used), line.size()) << line;
      EXPECT_EQ(index, next) << line;
      EXPECT_GE(width, 0) << line;
      EXPECT_GE(height, 0) << line;
      EXPECT_TRUE(turns >= 0 && turns <= 3) << line;
      ++next;
    }
    // The index check proves the order from 0; this catches a listing that stops early or runs on.
    EXPECT_EQ(next, file.pages);
    ++checked;
  }
  // A missing manifest reads as an empty list, and the loop would then pass without testing
  // anything.
  ASSERT_GT(checked, 0) << "no corpus manifest";
}

}  // namespace
