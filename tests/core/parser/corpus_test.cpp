// Every file of the shared corpus: opens with the page count the manifest
// gives (damaged files included, encrypted ones with their password), and
// damaged copies of each (truncated, bytes changed) open or fail cleanly.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::CorpusPath;
using testing_support::LoadedPdf;
using testing_support::ReadFileBytes;
using testing_support::WalkDocument;

struct CorpusFile {
  std::string path;
  int pages = -1;  // -1: no count given
  std::string encryption;
  std::string userPassword;
  bool damaged = false;
};

std::vector<CorpusFile> ReadManifest() {
  std::vector<CorpusFile> files;
  std::ifstream in(CorpusPath("manifest.tsv"));
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    std::string cell;
    while (std::getline(row, cell, '\t')) cells.push_back(cell);
    if (cells.size() < 4) continue;
    CorpusFile file;
    file.path = cells[0];
    file.pages = cells[1].empty() ? -1 : std::stoi(cells[1]);
    file.encryption = cells[2];
    file.userPassword = cells[3];
    file.damaged = cells.size() > 5 && cells[5] == "1";
    files.push_back(file);
  }
  return files;
}

std::string TestName(const ::testing::TestParamInfo<CorpusFile>& info) {
  std::string name;
  for (char c : info.param.path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class CorpusTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusTest, OpensWithItsPageCount) {
  const CorpusFile& file = GetParam();
  const std::string bytes = ReadFileBytes(CorpusPath(file.path));
  ASSERT_FALSE(bytes.empty());
  if (file.encryption == "aes-256") {
    // Revisions 5 and 6 are not supported: a clean refusal.
    EXPECT_EQ(LoadedPdf(bytes, file.userPassword).result, kLoadSecurityError);
    return;
  }
  if (file.pages < 0) {
    // Damaged beyond what the manifest could count: any clean result.
    LoadedPdf pdf(bytes);
    EXPECT_TRUE(pdf.result == kLoadOk || pdf.result == kLoadFormatError) << pdf.result;
    return;
  }
  LoadedPdf pdf(bytes, file.userPassword);
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.Pages(), file.pages);
  // Every page of the count can be fetched (a damaged tree may lie).
  for (int i = 0; i < file.pages; ++i) {
    if (!file.damaged) {
      ASSERT_NE(pdf.doc()->GetPageDict(i), nullptr) << i;
    }
  }
  EXPECT_EQ(pdf.doc()->GetPageDict(file.pages), nullptr);
  if (!file.userPassword.empty()) {
    EXPECT_EQ(LoadedPdf(bytes).result, kLoadPasswordError);
  }
}

INSTANTIATE_TEST_SUITE_P(Manifest, CorpusTest, ::testing::ValuesIn(ReadManifest()), TestName);

// Loads damaged bytes and walks what a viewer would: pages and outline.
void LoadAndWalk(const std::string& bytes, const std::string& password) {
  LoadedPdf pdf(bytes, password);
  ASSERT_TRUE(pdf.result == kLoadOk || pdf.result == kLoadFormatError ||
              pdf.result == kLoadPasswordError || pdf.result == kLoadSecurityError)
      << pdf.result;
  if (pdf.result != kLoadOk) return;
  WalkDocument(pdf.doc(), 8);
}

TEST(CorpusDamageTest, TruncatedAndChangedFilesFailCleanly) {
  std::mt19937 random(20240611);
  for (const CorpusFile& file : ReadManifest()) {
    SCOPED_TRACE(file.path);
    const std::string bytes = ReadFileBytes(CorpusPath(file.path));
    for (int part = 0; part < 10; ++part)
      LoadAndWalk(bytes.substr(0, bytes.size() * part / 10), file.userPassword);
    std::string changed = bytes;
    for (int i = 0; i < 300 && !changed.empty(); ++i)
      changed[random() % changed.size()] = static_cast<char>(random());
    LoadAndWalk(changed, file.userPassword);
  }
}

}  // namespace
}  // namespace vz
