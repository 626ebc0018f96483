#include "engine/page/glyph_names.h"

#include <cstring>

#include "engine/data/glyph_list.h"

namespace vz {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads between minDigits and maxDigits hexadecimal digits that end the name
// or stand before its period; false otherwise.
bool ReadHexName(const char* p, int minDigits, int maxDigits, uint32_t* value) {
  uint32_t result = 0;
  int count = 0;
  for (; count < maxDigits; ++count, ++p) {
    const int digit = HexDigit(*p);
    if (digit < 0) break;
    result = result << 4 | static_cast<uint32_t>(digit);
  }
  if (count < minDigits || (*p != '\0' && *p != '.')) return false;
  *value = result;
  return true;
}

// Byte-order comparison of the first length bytes of name with a list entry.
int CompareEntry(const char* name, size_t length, const char* entry) {
  const int c = std::strncmp(name, entry, length);
  if (c != 0) return c;
  return entry[length] == '\0' ? 0 : -1;
}

}  // namespace

uint16_t GlyphNameToUnicode(const char* name) {
  if (!name || !*name) return 0;
  uint32_t value = 0;
  if (std::strncmp(name, "uni", 3) == 0 && ReadHexName(name + 3, 4, 4, &value))
    return static_cast<uint16_t>(value);
  if (name[0] == 'u' && ReadHexName(name + 1, 4, 6, &value)) return static_cast<uint16_t>(value);

  const char* dot = std::strchr(name, '.');
  const size_t length = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  if (length == 0) return 0;
  int32_t low = 0;
  int32_t high = kGlyphListCount - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int c = CompareEntry(name, length, kGlyphList[middle].name);
    if (c == 0) return kGlyphList[middle].unicode;
    if (c < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return 0;
}

}  // namespace vz
