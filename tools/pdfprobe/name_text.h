#ifndef VZ_TOOLS_PDFPROBE_NAME_TEXT_H
#define VZ_TOOLS_PDFPROBE_NAME_TEXT_H

#include <string>

#include "engine/core/base/byte_string.h"

// A PDF name as one word of a listing: "-" when empty; bytes outside ! to ~
// and '#' as #xx.
inline std::string NameText(const vz::ByteString& name) {
  if (name.IsEmpty()) return "-";
  std::string text;
  for (int32_t i = 0; i < name.GetLength(); ++i) {
    const uint8_t byte = name[i];
    if (byte > ' ' && byte <= '~' && byte != '#') {
      text += static_cast<char>(byte);
    } else {
      static const char kHex[] = "0123456789abcdef";
      text += '#';
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
  }
  return text;
}

#endif
