// Every file of the shared corpus: opens with the page count the manifest
// gives (damaged files included, encrypted ones with their password), and
// damaged copies of each (truncated, bytes changed) open or fail cleanly.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/core/parser/parser_test_support.h"
#include "tests/support/corpus_manifest.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::ReadFileBytes;
using testing_support::WalkDocument;

using vz_test::CorpusFile;

class CorpusTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusTest, OpensWithItsPageCount) {
  const CorpusFile& file = GetParam();
  const std::string bytes = ReadFileBytes(file.path);
  ASSERT_FALSE(bytes.empty());
  if (file.encryption == "aes-256") {
    // Revisions 5 and 6 are not supported: a clean refusal.
    EXPECT_EQ(LoadedPdf(bytes, file.userPassword).result, kLoadSecurityError);
    return;
  }
  if (file.pages < 0) {
    // pdfinfo could not count these; the corpus README gives what mutool, which
    // repairs, makes of them.
    struct Uncounted {
      const char* name;
      int32_t result;
      int32_t pages;
    };
    static const Uncounted kUncounted[] = {
        {"generated/damaged/pdflatex-4-pages-xrefstream-corrupt.pdf", kLoadOk, 4},
        {"generated/damaged/pdflatex-outline-no-startxref.pdf", kLoadOk, 4},
        // Cut in half before any page object: mutool finds no page either.
        {"generated/damaged/tcpdf-example_045-truncated-50pct.pdf", kLoadFormatError, 0},
        // The tree has no Count and one kid, which is a page (mutool counts 0
        // and cannot show it; a viewer shows it).
        {"pikepdf/cyclic-toc.pdf", kLoadOk, 1},
    };
    const Uncounted* expected = nullptr;
    for (const Uncounted& u : kUncounted) {
      if (file.name == u.name) expected = &u;
    }
    ASSERT_NE(expected, nullptr) << "no page count in the manifest: give the expected result here";
    LoadedPdf pdf(bytes);
    ASSERT_EQ(pdf.result, expected->result);
    if (pdf.result == kLoadOk) {
      EXPECT_EQ(pdf.Pages(), expected->pages);
    }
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

INSTANTIATE_TEST_SUITE_P(Manifest, CorpusTest, ::testing::ValuesIn(vz_test::ReadCorpusManifest()),
                         vz_test::CorpusTestName());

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
  for (const CorpusFile& file : vz_test::ReadCorpusManifest()) {
    SCOPED_TRACE(file.name);
    const std::string bytes = ReadFileBytes(file.path);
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
