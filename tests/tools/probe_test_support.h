#ifndef VZ_TESTS_TOOLS_PROBE_TEST_SUPPORT_H
#define VZ_TESTS_TOOLS_PROBE_TEST_SUPPORT_H

// Running the built pdfprobe and the reference tools (qpdf, pdfinfo) from the
// tool tests: shell quoting, a command's output and exit status, and the
// digest form of pdfprobe's --streams lines.

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/crypto/md5.h"
#include "tests/support/shell.h"

namespace vz_test {

inline std::string ProbePath() { return std::string(VZ_BUILD_DIR) + "/tools/pdfprobe"; }
// The shell command that runs it.
inline std::string ProbeCommand() { return BuiltProgram(ProbePath()); }

// Standard output of a shell command (its standard error is dropped), and its
// exit status (-1 when it did not exit).
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  return RunShell(command + " 2>/dev/null", status);
}

// pdfprobe's output for a file with one listing option (and the password
// when there is one).
inline std::string RunProbe(const std::string& path, const std::string& password,
                            const std::string& option, int* status) {
  std::string command = ProbeCommand() + " " + Quote(path) + " " + option;
  if (!password.empty()) command += " --password " + Quote(password);
  return RunCommand(command, status);
}

// "size md5" of the bytes, as pdfprobe --streams gives each stream's data.
inline std::string StreamDigest(const std::string& bytes) {
  uint8_t digest[16];
  vz::Md5Digest(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                digest);
  std::string out = std::to_string(bytes.size()) + " ";
  char hex[3];
  for (uint8_t byte : digest) {
    std::snprintf(hex, sizeof(hex), "%02x", byte);
    out += hex;
  }
  return out;
}

// pdfprobe --streams lines "stream N ...": N -> the rest of the line.
inline std::map<int, std::string> StreamLines(const std::string& out) {
  std::map<int, std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    int num = 0;
    char rest[128] = {};
    if (std::sscanf(line.c_str(), "stream %d %127[^\n]", &num, rest) == 2) lines[num] = rest;
  }
  return lines;
}

}  // namespace vz_test

#endif
