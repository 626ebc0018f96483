#ifndef VZ_TESTS_SUPPORT_SHELL_H
#define VZ_TESTS_SUPPORT_SHELL_H

// Running the Debian tools that tests compare against: shell quoting, a command's
// output and status, whether a tool is installed, and a temporary folder.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vz_test {

// The text as one single-quoted shell word.
inline std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Standard output of a shell command, and its exit status (-1 when it did not exit).
inline std::string RunShell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int raw = pclose(pipe);
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// The shell command that runs a program built in this tree: a cross build puts
// its emulator (CMake's CMAKE_CROSSCOMPILING_EMULATOR) in front.
inline std::string BuiltProgram(const std::string& path) {
#ifdef VZ_TARGET_EMULATOR
  const std::string emulator = VZ_TARGET_EMULATOR;
#else
  const std::string emulator;
#endif
  return emulator.empty() ? Quote(path) : emulator + " " + Quote(path);
}

// True when a program of that name is on the PATH.
inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + Quote(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// In a test: fails it unless the tool is on the PATH. The setup script installs
// every tool the tests run, so a missing one is a broken machine, never a skip.
#define VZ_ASSERT_TOOL(name) \
  ASSERT_TRUE(::vz_test::HaveTool(name)) << (name) << " is missing: tools/setup.sh installs it"

inline bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A fresh folder /tmp/<prefix>-XXXXXX, removed with what it holds at the end of
// the scope; path stays empty when it could not be made.
struct TempDir {
  std::string path;
  explicit TempDir(const std::string& prefix = "vz-test") {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(&pattern[0])) path = pattern;
  }
  ~TempDir() {
    if (!path.empty()) std::system(("rm -rf " + Quote(path)).c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

}  // namespace vz_test

#endif
