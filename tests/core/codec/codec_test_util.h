#ifndef VZ_TESTS_CORE_CODEC_CODEC_TEST_UTIL_H
#define VZ_TESTS_CORE_CODEC_CODEC_TEST_UTIL_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vz_test {

using Bytes = std::vector<uint8_t>;

inline std::string DataPath(const std::string& name) {
  return std::string(VZ_TEST_DATA_DIR) + "/codec/" + name;
}

inline std::string CorpusPath(const std::string& name) {
  const char* dir = std::getenv("VZ_CORPUS_DIR");
  return std::string(dir && *dir ? dir : VZ_CORPUS_DIR) + "/" + name;
}

inline bool FileExists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// True when a program of that name is on the PATH.
inline bool HaveTool(const std::string& name) {
  std::string command = "command -v " + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Runs a shell command and returns its standard output; ok tells whether it
// exited with 0.
inline Bytes RunCommand(const std::string& command, bool* ok = nullptr) {
  Bytes output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (ok) *ok = false;
    return output;
  }
  uint8_t block[65536];
  size_t n;
  while ((n = fread(block, 1, sizeof(block), pipe)) > 0) output.insert(output.end(), block, block + n);
  int status = pclose(pipe);
  if (ok) *ok = status == 0;
  return output;
}

// A decoded PNM (P5 grey or P6 RGB).
struct Pnm {
  int width = 0;
  int height = 0;
  int components = 0;
  Bytes pixels;
};

inline bool ParsePnm(const Bytes& data, Pnm* pnm) {
  size_t pos = 0;
  auto token = [&]() -> std::string {
    while (pos < data.size()) {
      if (data[pos] == '#') {
        while (pos < data.size() && data[pos] != '\n') ++pos;
      } else if (data[pos] == ' ' || data[pos] == '\n' || data[pos] == '\r' || data[pos] == '\t') {
        ++pos;
      } else {
        break;
      }
    }
    std::string text;
    while (pos < data.size() && data[pos] > ' ') text += static_cast<char>(data[pos++]);
    return text;
  };
  std::string magic = token();
  if (magic != "P5" && magic != "P6") return false;
  pnm->components = magic == "P5" ? 1 : 3;
  pnm->width = std::atoi(token().c_str());
  pnm->height = std::atoi(token().c_str());
  if (std::atoi(token().c_str()) != 255) return false;
  ++pos;
  size_t size = static_cast<size_t>(pnm->width) * pnm->height * pnm->components;
  if (data.size() < pos + size) return false;
  pnm->pixels.assign(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos + size));
  return true;
}

}  // namespace vz_test

#endif
