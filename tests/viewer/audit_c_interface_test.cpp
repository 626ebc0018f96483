// The viewer core's header is a C interface: a host written in C, including
// nothing but viewer/viewer.h, builds as strict C99 with every warning an error
// and links the viewer library (every entry point with C linkage) — the build
// makes it, as c_viewer_host, with the tree's C compiler — then opens a file
// through it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell.h"

namespace {

TEST(AuditCInterface, HostInCIncludesOnlyTheHeaderAndLinksTheViewer) {
  const std::string pdf = std::string(VZ_CORPUS_DIR) + "/pypdf-sample-files/pdflatex-outline.pdf";
  int exitCode = -1;
  const std::string out =
      vz_test::RunShell(vz_test::BuiltProgram(VZ_C_HOST_PROGRAM) + " " + vz_test::Quote(pdf), &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(out, "open 0 pages 4 current 3 errors 0\n");
}

}  // namespace
