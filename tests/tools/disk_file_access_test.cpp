// The file-backed FileAccess of the tools: reads at offsets within the file,
// refusal past its end, offsets above 2 GiB, and files it must not open.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/support/shell.h"
#include "tools/support/disk_file_access.h"

namespace {

// Writes bytes at offset into path (made or extended as needed; the rest is a hole).
bool WriteAt(const std::string& path, uint64_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) return false;
  const bool ok = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                  static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

TEST(DiskFileAccess, ReadsAtOffsetsAndRefusesPastTheEnd) {
  vz_test::TempDir dir;
  const std::string path = dir.path + "/small.bin";
  ASSERT_TRUE(WriteAt(path, 0, "0123456789"));
  vz::DiskFileAccess* file = vz::DiskFileAccess::Open(path.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 10u);
  EXPECT_TRUE(file->GetPath() == path.c_str());

  char buffer[16] = {};
  EXPECT_TRUE(file->ReadAt(3, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_TRUE(file->ReadAt(0, buffer, 10));
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_TRUE(file->ReadAt(10, buffer, 0));  // an empty read at the end
  EXPECT_FALSE(file->ReadAt(7, buffer, 4));  // one byte past the end
  EXPECT_FALSE(file->ReadAt(11, buffer, 0));
  EXPECT_FALSE(file->ReadAt(UINT32_MAX, buffer, 2));  // offset + size wraps 32 bits
  EXPECT_FALSE(file->ReadAt(0, nullptr, 1));
  file->Release();
}

TEST(DiskFileAccess, OpensNoMissingFileNoFolderAndNothingPast4GiB) {
  vz_test::TempDir dir;
  EXPECT_EQ(vz::DiskFileAccess::Open((dir.path + "/missing.pdf").c_str()), nullptr);
  EXPECT_EQ(vz::DiskFileAccess::Open(dir.path.c_str()), nullptr);
  EXPECT_EQ(vz::DiskFileAccess::Open(nullptr), nullptr);
  // Sparse: the hole costs no disk space.
  const std::string huge = dir.path + "/huge.bin";
  ASSERT_TRUE(WriteAt(huge, (uint64_t{1} << 32) + 5, "x"));
  EXPECT_EQ(vz::DiskFileAccess::Open(huge.c_str()), nullptr);
}

TEST(DiskFileAccess, ReadsPastTwoGiB) {
  vz_test::TempDir dir;
  const std::string path = dir.path + "/sparse.bin";
  const uint64_t mark = 0xC0000000u;  // 3 GiB: negative as a 32-bit signed offset
  ASSERT_TRUE(WriteAt(path, mark, "%%EOF"));
  vz::DiskFileAccess* file = vz::DiskFileAccess::Open(path.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), mark + 5);
  char buffer[8] = {};
  ASSERT_TRUE(file->ReadAt(static_cast<uint32_t>(mark) - 2, buffer, 7));
  EXPECT_EQ(std::memcmp(buffer, "\0\0%%EOF", 7), 0);
  file->Release();
}

}  // namespace
