/*
 * Turns the corpus's tab-separated manifest into rows that a test can loop over, and loads a
 * file's bytes whole. A row's absolute path can go straight to ReadWholeFile. A manifest or file
 * that cannot be read gives an empty result and no error, so the caller has to check for that
 * itself.
 */
#ifndef VZ_TESTS_VIEWER_CORPUS_MANIFEST_H
#define VZ_TESTS_VIEWER_CORPUS_MANIFEST_H

// The corpus manifest's rows, for table tests over the shared PDF files.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vz_test {

struct CorpusFile {
  std::string path;    // absolute
  std::string name;    // as in the manifest
  int32_t pages = -1;  // -1 when the manifest gives none
  std::string encrypted;
  std::string userPassword;
  bool damaged = false;
};

inline std::vector<CorpusFile> ReadCorpusManifest() {
  std::vector<CorpusFile> files;
  const std::string dir = VZ_CORPUS_DIR;
  std::ifstream in(dir + "/manifest.tsv");
  std::string line;
  if (!std::getline(in, line)) return files;  // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    std::string field;
    while (std::getline(row, field, '\t')) fields.push_back(field);
    // The damaged flag sits at index 5, so six fields are needed; getline yields no field after a
    // final tab, so a row whose sixth field is empty splits into five and is skipped.
    if (fields.size() < 6) continue;
    CorpusFile file;
    file.name = fields[0];
    file.path = dir + "/" + fields[0];
    file.pages = fields[1].empty() ? -1 : std::stoi(fields[1]);
    file.encrypted = fields[2];
    file.userPassword = fields[3];
    file.damaged = fields[5] == "1";
    files.push_back(file);
  }
  return files;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace vz_test

#endif
