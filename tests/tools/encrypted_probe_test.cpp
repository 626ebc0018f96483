// The built pdfprobe on encrypted files: its result line and exit status for
// right, wrong and unsupported passwords, and its --streams digests against
// the data qpdf decrypts and decodes for the same objects.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus_manifest.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::CorpusFile;
using vz_test::EncryptedCorpusFiles;
using vz_test::FileExists;
using vz_test::HaveTool;
using vz_test::Quote;
using vz_test::ReadWholeFile;
using vz_test::RunCommand;
using vz_test::StreamDigest;
using vz_test::StreamLines;
using vz_test::TempDir;

const std::string kProbe = vz_test::ProbePath();
const std::string kProbeCommand = vz_test::ProbeCommand();
const std::string kCrypto = std::string(VZ_TEST_DATA_DIR) + "/crypto/";

// The --password option goes in even for an empty password. extra is appended as it stands, so it
// must bring its own leading space, as " --streams" does.
std::string Probe(const std::string& file, const std::string& password, int* status,
                  const std::string& extra = std::string()) {
  return RunCommand(kProbeCommand + " " + Quote(file) + " --password " + Quote(password) + extra,
                    status);
}

TEST(EncryptedProbeTest, ResultLinesAndExitStatus) {
  ASSERT_TRUE(FileExists(kProbe)) << "pdfprobe is not built";
  int checked = 0;
  for (const CorpusFile& row : EncryptedCorpusFiles()) {
    SCOPED_TRACE(row.name);
    const std::string& file = row.path;
    int status = -1;
    // These files are refused even with the right password: result 4 and exit status 1. They do
    // not count towards checked.
    if (row.encryption == "aes-256") {
      EXPECT_EQ(Probe(file, row.userPassword, &status), "result 4\n");
      EXPECT_EQ(status, 1);
      continue;
    }
    // The user password is tried even when it is empty, the owner password just when the manifest
    // gives one; either must open the file with the same page count.
    std::vector<std::string> passwords = {row.userPassword};
    if (!row.ownerPassword.empty()) passwords.push_back(row.ownerPassword);
    for (const std::string& password : passwords) {
      EXPECT_EQ(Probe(file, password, &status),
                "result 0\npages " + std::to_string(row.pages) + "\n")
          << password;
      EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(Probe(file, row.userPassword + "-wrong", &status), "result 3\n");
    EXPECT_EQ(status, 1);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// The JSON text of one object, from its key to the next object's key.
std::string ObjectText(const std::string& json, int num) {
  // The colon before the number and the generation after it keep object 7 from matching obj:17 or
  // obj:70. An object of a generation other than 0 is not found and gives an empty string.
  const std::string key = "\"obj:" + std::to_string(num) + " 0 R\"";
  const size_t at = json.find(key);
  if (at == std::string::npos) return std::string();
  // Starting after the key keeps the search from finding the same object again; the last object
  // has no successor and runs to the end of the JSON.
  const size_t end = json.find("\"obj:", at + key.size());
  return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(EncryptedProbeTest, StreamDigestsMatchQpdf) {
  ASSERT_TRUE(FileExists(kProbe)) << "pdfprobe is not built";
  VZ_ASSERT_TOOL("qpdf");
  int compared = 0;
  for (const CorpusFile& row : EncryptedCorpusFiles()) {
    if (row.encryption == "aes-256") continue;
    SCOPED_TRACE(row.name);
    const std::string& file = row.path;
    // A new folder for each file, because the stream files are named by object number alone and
    // those of another document could have the same names.
    TempDir dir("vz-probe");
    ASSERT_FALSE(dir.path.empty());
    // Every stream's data, decrypted and decoded by qpdf where it can; the
    // dictionary keeps /Filter where it could not.
    const std::string json = RunCommand("qpdf --password=" + Quote(row.userPassword) +
                                 " --json=2 --json-key=qpdf --decode-level=specialized"
                                 " --json-stream-data=file --json-stream-prefix=" +
                                 Quote(dir.path + "/s") + " " + Quote(file));
    ASSERT_NE(json.find("\"qpdf\""), std::string::npos);
    int status = -1;
    const std::map<int, std::string> lines = StreamLines(Probe(file, row.userPassword, &status, " --streams"));
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
      SCOPED_TRACE("object " + std::to_string(line.first));
      const std::string text = ObjectText(json, line.first);
      ASSERT_NE(text.find("\"stream\""), std::string::npos);
      if (text.find("\"/Filter\"") != std::string::npos) continue;  // qpdf left it encoded
      // qpdf adds a hyphen and the object number to the prefix: object 7 is in s-7.
      const std::string data = dir.path + "/s-" + std::to_string(line.first);
      ASSERT_TRUE(FileExists(data));
      EXPECT_EQ(line.second, StreamDigest(ReadWholeFile(data)));
      ++compared;
    }
  }
  // Skipped files and streams leave no failure behind, so this floor keeps the test from passing
  // with next to nothing compared.
  EXPECT_GT(compared, 150);
}

TEST(EncryptedProbeTest, FixtureStreamsMatchThePlainFile) {
  ASSERT_TRUE(FileExists(kProbe)) << "pdfprobe is not built";
  int status = -1;
  const std::map<int, std::string> plain =
      StreamLines(RunCommand(kProbeCommand + " " + Quote(kCrypto + "parts-plain.pdf") + " --streams"));
  ASSERT_EQ(plain.size(), 3u);  // metadata, Flate content, empty content
  for (const char* password : {"user", "owner"}) {
    SCOPED_TRACE(password);
    EXPECT_EQ(StreamLines(Probe(kCrypto + "parts-aes-128.pdf", password, &status, " --streams")),
              plain);
    EXPECT_EQ(status, 0);
  }
  // Object 7 is the empty content stream. As the encrypted file's lines equal these, its stream
  // must come out as no bytes too.
  EXPECT_EQ(plain.at(7), StreamDigest(""));
}

}  // namespace
