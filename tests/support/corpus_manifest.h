#ifndef VZ_TESTS_SUPPORT_CORPUS_MANIFEST_H
#define VZ_TESTS_SUPPORT_CORPUS_MANIFEST_H

// The shared corpus's manifest.tsv, one row per PDF file, for the table tests
// and the benchmarks. Columns are found by their names in the header line, so
// that a column added to the manifest changes nothing here.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace vz_test {

struct CorpusFile {
  std::string name;    // as in the manifest, relative to the corpus folder
  std::string path;    // the corpus folder joined with the name
  int32_t pages = -1;  // -1 when the manifest gives none (too damaged to count)
  std::string encryption;     // "none", "rc4-40", "rc4-128", "aes-128", "aes-256"
  std::string userPassword;
  std::string ownerPassword;  // empty when unknown
  bool damaged = false;
  std::string producer;
  std::string fonts;  // the kinds of font the file uses, as pdffonts names them

  bool encrypted() const { return !encryption.empty() && encryption != "none"; }
};

// The corpus folder: the tests' compile definition, else the environment
// variable of the same name (the benchmarks), else beside the repository
// (<repo>/../shared/corpus, found from this header's own path).
inline std::string CorpusDir() {
#ifdef VZ_CORPUS_DIR
  return VZ_CORPUS_DIR;
#else
  const char* env = std::getenv("VZ_CORPUS_DIR");
  if (env && *env) return env;
  const std::string header = __FILE__;
  const size_t at = header.rfind("tests/support/");
  return (at == std::string::npos ? std::string() : header.substr(0, at)) + "../shared/corpus";
#endif
}

// Every row of the manifest; empty when there is none.
inline std::vector<CorpusFile> ReadCorpusManifest(const std::string& dir = CorpusDir()) {
  std::vector<CorpusFile> files;
  std::ifstream in(dir + "/manifest.tsv");
  auto split = [](const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    std::string cell;
    while (std::getline(row, cell, '\t')) cells.push_back(cell);
    return cells;
  };
  std::string line;
  if (!std::getline(in, line)) return files;
  std::map<std::string, size_t> column;
  const std::vector<std::string> names = split(line);
  for (size_t i = 0; i < names.size(); ++i) column[names[i]] = i;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = split(line);
    auto cell = [&](const char* name) -> std::string {
      const auto at = column.find(name);
      return at != column.end() && at->second < cells.size() ? cells[at->second] : std::string();
    };
    CorpusFile file;
    file.name = cell("path");
    if (file.name.empty()) continue;
    file.path = dir + "/" + file.name;
    const std::string pages = cell("pages");
    char* end = nullptr;
    const long count = std::strtol(pages.c_str(), &end, 10);
    file.pages = !pages.empty() && *end == '\0' && count >= 0 ? static_cast<int32_t>(count) : -1;
    file.encryption = cell("encrypted");
    file.userPassword = cell("user_password");
    file.ownerPassword = cell("owner_password");
    file.fonts = cell("fonts");
    if (file.ownerPassword == "(unknown)") file.ownerPassword.clear();
    file.damaged = cell("damaged") == "1";
    file.producer = cell("producer");
    files.push_back(file);
  }
  return files;
}

inline std::vector<CorpusFile> EncryptedCorpusFiles() {
  std::vector<CorpusFile> files;
  for (const CorpusFile& file : ReadCorpusManifest())
    if (file.encrypted()) files.push_back(file);
  return files;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Test output names the file instead of dumping the row's bytes.
inline void PrintTo(const CorpusFile& file, std::ostream* out) { *out << file.name; }

// Parameterised test names from the file's name: "debian/a/b.pdf" gives "debian_a_b_pdf".
struct CorpusTestName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
  }
};

}  // namespace vz_test

#endif
