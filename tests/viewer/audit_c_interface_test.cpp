// The viewer core's header is a C interface: a host written in C, including
// nothing but viewer/viewer.h, compiles as strict C99 and links the viewer
// library (every entry point with C linkage), then opens a file through it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/shell.h"

namespace {

using vz_test::Quote;
using vz_test::RunShell;

TEST(AuditCInterface, HostInCIncludesOnlyTheHeaderAndLinksTheViewer) {
  VZ_ASSERT_TOOL("cc");
  const std::string root = std::string(VZ_TEST_DATA_DIR) + "/../..";
  const std::string build = VZ_BUILD_DIR;
  const std::string program = "/tmp/vz_audit_c_host_" + std::to_string(getpid());
  std::string sanitize;
#if defined(__SANITIZE_ADDRESS__)
  sanitize = " -fsanitize=address,undefined";
#endif
  const std::string compile =
      "cc -std=c99 -pedantic -Wall -Wextra -Werror" + sanitize + " -I" + Quote(root) + " " +
      Quote(std::string(VZ_TEST_DATA_DIR) + "/audit/c_host.c") + " " +
      Quote(build + "/viewer/libviewer.a") + " " + Quote(build + "/engine/libengine.a") +
      " -lz -ljpeg $(pkg-config --libs freetype2 2>/dev/null || echo -lfreetype)"
      " $(pkg-config --libs libagg 2>/dev/null) -lstdc++ -lm -o " + Quote(program) + " 2>&1";
  int exitCode = -1;
  const std::string messages = RunShell(compile, &exitCode);
  ASSERT_EQ(exitCode, 0) << messages;

  const std::string pdf = std::string(VZ_CORPUS_DIR) + "/pypdf-sample-files/pdflatex-outline.pdf";
  const std::string out = RunShell(Quote(program) + " " + Quote(pdf), &exitCode);
  std::remove(program.c_str());
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(out, "open 0 pages 4 current 3 errors 0\n");
}

}  // namespace
