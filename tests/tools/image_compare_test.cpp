// The image loader's rows against pdfimages: every kind of image in the
// fixture of all kinds and in the corpus, through tools/image_compare.py
// (which prints the figures per kind). A cross build under its emulator
// compares the fixture only: the corpus costs minutes there.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/corpus_manifest.h"
#include "tests/tools/probe_test_support.h"

namespace vz_test {
namespace {

TEST(ImageCompareTest, RowsMatchPdfimagesForEveryKind) {
  if (!HaveTool("pdfimages")) GTEST_SKIP() << "pdfimages is missing";
  std::string command = "/usr/bin/python3 " + Quote(std::string(VZ_SOURCE_DIR) + "/tools/image_compare.py") +
                        " " + Quote(ProbeCommand()) + " " +
                        Quote(std::string(VZ_TEST_DATA_DIR) + "/page/image_kinds.pdf") + " --strict";
  if (std::string(VZ_TARGET_EMULATOR).empty()) command += " --corpus " + Quote(CorpusDir());
  int status = -1;
  const std::string out = RunCommand(command, &status);
  std::printf("%s", out.c_str());
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace vz_test
