// The encrypted files of the shared corpus through the document parser: the
// user and owner passwords open them with the manifest's page count, a wrong
// password is refused, revision 5 and 6 files are unsupported; decrypted
// strings match the manifest's producer, and decrypted streams match what qpdf
// writes for the same objects.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/codec/filter_names.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/shell.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::ReadFileBytes;

using vz_test::CorpusFile;
using vz_test::FileExists;
using vz_test::Quote;
using vz_test::TempDir;

std::string Utf8Text(PdfDictionary* dict, const char* key) {
  PdfObject* value = dict ? dict->GetElementValue(key) : nullptr;
  if (!value) return std::string();
  const ByteString text = value->GetUnicodeText().ToUtf8();
  return std::string(text.c_str(), text.GetLength());
}

class EncryptedCorpusTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(EncryptedCorpusTest, PasswordsAndPageCount) {
  const CorpusFile& file = GetParam();
  const std::string bytes = ReadFileBytes(file.path);
  ASSERT_FALSE(bytes.empty());
  const std::string wrong = "x" + file.userPassword + "x";
  if (file.encryption == "aes-256") {
    for (const std::string& password : {file.userPassword, file.ownerPassword, std::string(), wrong})
      EXPECT_EQ(LoadedPdf(bytes, password).result, kLoadSecurityError) << password;
    return;
  }
  ASSERT_GT(file.pages, 0);

  LoadedPdf user(bytes, file.userPassword);
  ASSERT_EQ(user.result, kLoadOk);
  EXPECT_EQ(user.Pages(), file.pages);
  // The Info strings are decrypted as they are read.
  if (!file.producer.empty()) {
    EXPECT_EQ(Utf8Text(user.doc()->GetInfo(), "Producer"), file.producer);
  }

  if (!file.ownerPassword.empty()) {
    LoadedPdf owner(bytes, file.ownerPassword);
    ASSERT_EQ(owner.result, kLoadOk);
    EXPECT_EQ(owner.Pages(), file.pages);
    EXPECT_TRUE(owner.parser.IsOwner());
    if (!file.producer.empty()) {
      EXPECT_EQ(Utf8Text(owner.doc()->GetInfo(), "Producer"), file.producer);
    }
  }
  EXPECT_EQ(LoadedPdf(bytes, wrong).result, kLoadPasswordError);
  EXPECT_EQ(LoadedPdf(bytes).result, file.userPassword.empty() ? kLoadOk : kLoadPasswordError);
}

// ---- Streams against qpdf ----


// qpdf writes the data of every stream of the file to prefix-N (N the object
// number), decrypted, and decoded as far as the decode level goes.
bool QpdfStreamFiles(const std::string& file, const std::string& password,
                     const std::string& level, const std::string& prefix) {
  const std::string command = "qpdf --password=" + Quote(password) +
                              " --json=2 --json-stream-data=file --decode-level=" + level +
                              " --json-stream-prefix=" + Quote(prefix) + " " + Quote(file) +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 3);  // 3: warnings
}

std::vector<std::string> FilterNames(const PdfDictionary* dict) {
  std::vector<std::string> names;
  PdfObject* filter = dict ? dict->GetElementValue("Filter") : nullptr;
  if (!filter) return names;
  auto add = [&names](const ByteString& name) { names.emplace_back(name.c_str(), name.GetLength()); };
  if (filter->IsName()) add(filter->GetString());
  if (PdfArray* array = filter->AsArray())
    for (int32_t i = 0; i < array->GetCount(); ++i) add(array->GetString(i));
  return names;
}

// Filters qpdf decodes at its "specialized" level, as the engine does.
bool GeneralFilters(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const FilterId filter = LookUpFilter(ByteStringView(name.data(), static_cast<int32_t>(name.size())));
    if (filter == FilterId::Unknown || IsImageFilter(filter)) return false;
  }
  return true;
}

std::string Loaded(const PdfObject* stream, bool raw, bool* ok) {
  StreamAccess access;
  *ok = access.LoadAllData(stream, raw);
  return std::string(reinterpret_cast<const char*>(access.GetData()), access.GetSize());
}

TEST_P(EncryptedCorpusTest, StreamsMatchQpdf) {
  const CorpusFile& file = GetParam();
  // Refused as unsupported (PasswordsAndPageCount checks that): no streams to read.
  if (file.encryption == "aes-256") return;
  VZ_ASSERT_TOOL("qpdf");
  const std::string& path = file.path;
  TempDir dir("vz-encrypted");
  ASSERT_FALSE(dir.path.empty());
  const std::string rawPrefix = dir.path + "/raw";
  const std::string decodedPrefix = dir.path + "/decoded";
  ASSERT_TRUE(QpdfStreamFiles(path, file.userPassword, "none", rawPrefix));
  ASSERT_TRUE(QpdfStreamFiles(path, file.userPassword, "specialized", decodedPrefix));

  // The file opened with each password it has: the same key, the same bytes.
  std::vector<std::string> passwords = {file.userPassword};
  if (!file.ownerPassword.empty()) passwords.push_back(file.ownerPassword);
  for (const std::string& password : passwords) {
    SCOPED_TRACE("password '" + password + "'");
    LoadedPdf pdf(ReadFileBytes(path), password);
    ASSERT_EQ(pdf.result, kLoadOk);
    // At most 30 streams, spread over the file (cross-reference streams, which
    // are stored in the clear, included).
    std::vector<uint32_t> streams;
    for (int32_t n = 1; n <= pdf.parser.GetLastObjNum(); ++n) {
      if (pdf.parser.GetObjectType(static_cast<uint32_t>(n)) == kXRefFree) continue;
      PdfObject* object = pdf.doc()->GetIndirectObject(static_cast<uint32_t>(n));
      if (!object || !object->IsStream()) continue;
      streams.push_back(static_cast<uint32_t>(n));
    }
    ASSERT_FALSE(streams.empty());
    constexpr size_t kMaxStreams = 30;
    if (streams.size() > kMaxStreams) {
      std::vector<uint32_t> sample;
      for (size_t i = 0; i < kMaxStreams; ++i) sample.push_back(streams[i * streams.size() / kMaxStreams]);
      streams.swap(sample);
    }
    for (uint32_t n : streams) {
      SCOPED_TRACE("object " + std::to_string(n));
      const std::string suffix = "-" + std::to_string(n);
      ASSERT_TRUE(FileExists(rawPrefix + suffix));
      PdfObject* object = pdf.doc()->GetIndirectObject(n);
      bool ok = false;
      const std::string raw = Loaded(object, true, &ok);
      const std::string qpdfRaw = ReadFileBytes(rawPrefix + suffix);
      EXPECT_TRUE(ok);
      EXPECT_EQ(raw.size(), qpdfRaw.size());
      EXPECT_TRUE(raw == qpdfRaw);
      // Image filters (DCT, fax, JBIG2, JPX) are compared as raw bytes only.
      if (!GeneralFilters(FilterNames(object->GetDict()))) continue;
      const std::string decoded = Loaded(object, false, &ok);
      const std::string qpdfDecoded = ReadFileBytes(decodedPrefix + suffix);
      EXPECT_TRUE(ok);
      EXPECT_EQ(decoded.size(), qpdfDecoded.size());
      EXPECT_TRUE(decoded == qpdfDecoded);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Manifest, EncryptedCorpusTest,
                         ::testing::ValuesIn(vz_test::EncryptedCorpusFiles()),
                         vz_test::CorpusTestName());

}  // namespace
}  // namespace vz
