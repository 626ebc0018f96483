#ifndef VZ_TESTS_CORE_CODEC_CODEC_TEST_UTIL_H
#define VZ_TESTS_CORE_CODEC_CODEC_TEST_UTIL_H

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/deflate.h"
#include "tests/support/shell.h"

namespace vz_test {

using Bytes = std::vector<uint8_t>;

inline std::string DataPath(const std::string& name) {
  return std::string(VZ_TEST_DATA_DIR) + "/codec/" + name;
}

inline std::string CorpusPath(const std::string& name) {
  const char* dir = std::getenv("VZ_CORPUS_DIR");
  return std::string(dir && *dir ? dir : VZ_CORPUS_DIR) + "/" + name;
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Runs a shell command and returns its standard output; ok tells whether it
// exited with 0.
inline Bytes RunCommand(const std::string& command, bool* ok = nullptr) {
  int status = -1;
  const std::string text = RunShell(command, &status);
  if (ok) *ok = status == 0;
  return Bytes(text.begin(), text.end());
}

// A command's output as text.
inline std::string RunText(const std::string& command) { return RunShell(command); }

// Writes codes of up to 24 bits, most significant bit first.
struct BitWriter {
  Bytes bytes;  // the whole bytes written so far
  uint32_t acc = 0;
  int held = 0;

  void Put(uint32_t code, int width) {
    acc = (acc << width) | code;
    held += width;
    while (held >= 8) {
      bytes.push_back(static_cast<uint8_t>(acc >> (held - 8)));
      held -= 8;
    }
    acc &= (1u << held) - 1;
  }
  // The bytes with the bits still held padded with zeros to a last byte.
  Bytes Finish() {
    if (held > 0) bytes.push_back(static_cast<uint8_t>(acc << (8 - held)));
    held = 0;
    acc = 0;
    return bytes;
  }
};

// Packs LZW codes at the widths a decoder expects when every code after the
// first adds a table entry (literals only, apart from clear and end codes).
inline Bytes PackLzwCodes(const std::vector<uint32_t>& codes, int earlyChange) {
  BitWriter out;
  int width = 9;
  int entries = 0;
  bool havePrevious = false;
  for (uint32_t code : codes) {
    out.Put(code, width);
    if (code == 256) {
      width = 9;
      entries = 0;
      havePrevious = false;
      continue;
    }
    if (havePrevious && entries < 4094 - earlyChange) {
      ++entries;
      const int next = entries + 258 + earlyChange;
      if (next == 512) width = 10;
      if (next == 1024) width = 11;
      if (next == 2048) width = 12;
    }
    havePrevious = true;
  }
  return out.Finish();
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
