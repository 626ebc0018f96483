// The test host's file callbacks, which later viewer tests open documents with.

#include <gtest/gtest.h>

#include <string>

#include "tests/viewer/test_host.h"

namespace vz_test {
namespace {

TEST(TestHostFile, SeekAndReadFollowTheCallbackContract) {
  TestHost host;
  const HostServices* s = host.services();
  const std::string path = std::string(VZ_CORPUS_DIR) + "/debian/alqalam/lasthafs.pdf";
  ASSERT_TRUE(host.OpenFile(path)) << "corpus file missing: " << path;

  const int32_t size = s->seekFile(s->userData, 0, 2);
  EXPECT_GT(size, 5);
  EXPECT_EQ(0, s->seekFile(s->userData, 0, 0));
  char head[5] = {};
  int32_t got = 0;
  s->readFile(s->userData, head, 5, &got);
  EXPECT_EQ(5, got);
  EXPECT_EQ("%PDF-", std::string(head, 5));

  s->seekFile(s->userData, size - 2, 0);
  char tail[8] = {};
  got = 0;
  s->readFile(s->userData, tail, 8, &got);
  EXPECT_EQ(2, got);  // short read at the end
  EXPECT_EQ(0, s->seekFile(s->userData, 0, 3));

  host.CloseFile();
  got = 0;
  EXPECT_EQ(0, s->readFile(s->userData, tail, 8, &got));
  EXPECT_EQ(0, got);
}

}  // namespace
}  // namespace vz_test
