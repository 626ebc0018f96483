#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/syntax_reader.h"
#include "tests/support/corpus_manifest.h"

namespace vz {
namespace {

using vz_test::CorpusFile;

// Offsets of 'n g obj' headers that start a line or follow a space.
std::vector<size_t> ObjectHeaders(const std::string& bytes) {
  std::vector<size_t> offsets;
  auto digit = [&](size_t i) { return bytes[i] >= '0' && bytes[i] <= '9'; };
  for (size_t at = bytes.find(" obj"); at != std::string::npos; at = bytes.find(" obj", at + 1)) {
    size_t i = at;
    while (i > 0 && digit(i - 1)) --i;
    if (i == at || i == 0 || bytes[i - 1] != ' ') continue;
    size_t j = i - 1;
    while (j > 0 && digit(j - 1)) --j;
    if (j == i - 1) continue;
    if (j > 0 && bytes[j - 1] != '\r' && bytes[j - 1] != '\n' && bytes[j - 1] != ' ') continue;
    offsets.push_back(j);
  }
  return offsets;
}

// Every 'n g obj' header of every corpus file is parsed with the reader (no
// holder, as the rebuild scan does). Nothing may crash or hang; in undamaged
// files nearly every object must end where "endobj" stands, which checks the
// stream lengths too.
TEST(CorpusScanTest, EveryObjectHeaderParses) {
  const std::vector<CorpusFile> rows = vz_test::ReadCorpusManifest();
  ASSERT_FALSE(rows.empty()) << "no corpus at " << VZ_CORPUS_DIR;
  int total = 0;
  for (const CorpusFile& row : rows) {
    const std::string bytes = vz_test::ReadWholeFile(row.path);
    ASSERT_FALSE(bytes.empty()) << "corpus file missing: " << row.path;
    MemoryFileAccess access(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SyntaxReader reader;
    reader.AttachFile(&access, 0);
    int headers = 0, parsed = 0, endobj = 0;
    for (size_t offset : ObjectHeaders(bytes)) {
      ++headers;
      reader.SetPos(static_cast<int32_t>(offset));
      reader.ReadNumber();
      reader.ReadNumber();
      if (reader.GetKeyword() != "obj") continue;
      OwnedObject<PdfObject> object(reader.ReadObject(nullptr, 0, 0));
      if (!object) continue;
      ++parsed;
      // "endobj" may run into the next word ("endobj43 0 obj" exists in the wild).
      if (reader.GetKeyword().Left(6) == "endobj") ++endobj;
    }
    total += parsed;
    SCOPED_TRACE(row.name);
    if (!row.damaged && headers > 0) {
      EXPECT_GT(parsed, 0);
      // One odd object per file, or one in twenty, is allowed (a few files are
      // malformed on purpose without being marked damaged).
      const int allowed = parsed / 20 > 1 ? parsed / 20 : 1;
      EXPECT_GE(endobj, parsed - allowed) << endobj << " of " << parsed << " of " << headers;
    }
  }
  EXPECT_GT(total, 5000);
}

}  // namespace
}  // namespace vz
