#ifndef VZ_TESTS_SHELL_SHELL_TEST_SUPPORT_H
#define VZ_TESTS_SHELL_SHELL_TEST_SUPPORT_H

// Helpers of the shell's tests under Wine: UTF-8 views of wide text, Wine paths
// of files on this machine, recorded message boxes and a clean registry.

#include <windows.h>

#include <stdio.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/afx_string.h"
#include "platform/test_seam.h"
#include "platform/utf16.h"

namespace vz_test {

inline std::string Utf8(const wchar_t* text) {
  std::vector<char> buffer(vz::Utf16ToUtf8(text, nullptr, 0) + 1);
  vz::Utf16ToUtf8(text, buffer.data(), buffer.size());
  return buffer.data();
}

inline CString Wide(const std::string& text) {
  std::vector<wchar_t> buffer(text.size() + 2);
  vz::Utf16FromUtf8(text.c_str(), buffer.data(), buffer.size());
  return CString(buffer.data());
}

// A path of this machine as the Wine program sees it (drive Z: is the root).
inline CString WinePath(const std::string& unixPath) {
  std::string dos = "Z:" + unixPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return Wide(dos);
}

// Every message box is answered with OK and its text recorded.
struct MessageBoxRecorder {
  std::vector<std::string> texts;
  MessageBoxRecorder() {
    vz::SetMessageBoxHook([this](const wchar_t* text, UINT) {
      texts.push_back(Utf8(text));
      return IDOK;
    });
  }
  ~MessageBoxRecorder() { vz::SetMessageBoxHook(nullptr); }
};

inline void ClearShellRegistry() {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Pelix Software");
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pdf");
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"radodado");
}

inline std::string RegistryText(HKEY root, const wchar_t* key) {
  wchar_t buffer[1024] = {};
  LONG size = sizeof(buffer);
  if (RegQueryValueW(root, key, buffer, &size) != ERROR_SUCCESS) return "<none>";
  return Utf8(buffer);
}

inline std::string WindowText(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return Utf8(buffer);
}

// An RGB picture read back from a PNG that the test seam wrote (8-bit RGB,
// no filters, as it writes them); empty when the file is not of that kind.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  uint32_t At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

inline Picture ReadPicture(const char* path) {
  Picture picture;
  FILE* file = fopen(path, "rb");
  if (!file) return picture;
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(file);
  auto word = [&](size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
  };
  std::vector<unsigned char> packed;
  int width = 0, height = 0;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t size = word(at);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (at + 12 + size > bytes.size()) return picture;
    if (type == "IHDR") {
      width = static_cast<int>(word(at + 8));
      height = static_cast<int>(word(at + 12));
    } else if (type == "IDAT") {
      packed.insert(packed.end(), &bytes[at + 8], &bytes[at + 8] + size);
    }
    at += 12 + size;
  }
  std::vector<unsigned char> raw(static_cast<size_t>(width * 3 + 1) * height);
  uLongf rawSize = raw.size();
  if (width <= 0 || height <= 0 || uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
      rawSize != raw.size())
    return picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &raw[static_cast<size_t>(y) * (width * 3 + 1)];
    picture.rgb.insert(picture.rgb.end(), row + 1, row + 1 + width * 3);
  }
  return picture;
}

}  // namespace vz_test

#endif
