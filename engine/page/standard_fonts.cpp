/*
 * Resolves font names to an index of 0-13 and finds glyph widths by that index. One binary search
 * serves both the alias table and the width tables. The index that IdentifyStandardFont returns
 * picks the table for GetStandardGlyphWidth, which rejects its -1.
 */
#include "engine/page/standard_fonts.h"

#include <cstring>

#include "engine/data/standard_font_tables.h"

namespace vz {

namespace {

int CompareBytes(const char* a, const char* b) {
  return std::strcmp(a, b);  // strcmp compares as unsigned char
}

// Halves an inclusive range until it hits or empties, so entries must be sorted by name in strcmp
// byte order; a count of 0 gives null at once.
template <class Entry>
const Entry* FindByName(const Entry* entries, int32_t count, const char* name) {
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int c = CompareBytes(name, entries[middle].name);
    if (c == 0) return &entries[middle];
    if (c < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return nullptr;
}

}  // namespace

int32_t IdentifyStandardFont(ByteString& baseFont) {
  // An embedded NUL would make the name compare as a shorter one.
  if (baseFont.IsEmpty() || std::strlen(baseFont.c_str()) != static_cast<size_t>(baseFont.GetLength()))
    return -1;
  const StandardFontAlias* alias = FindByName(kStandardFontAliases, 77, baseFont.c_str());
  if (!alias) return -1;
  baseFont = kStandardFontNames[alias->index];
  return alias->index;
}

const char* StandardFontName(int32_t index) {
  return index >= 0 && index < 14 ? kStandardFontNames[index] : nullptr;
}

bool GetStandardGlyphWidth(int32_t index, const char* glyphName, int32_t* width) {
  if (index < 0 || index >= 14 || !glyphName) return false;
  const StandardWidthTable& table = kStandardFontWidths[index];
  const StandardGlyphWidth* entry = FindByName(table.entries, table.count, glyphName);
  // A miss leaves *width as the caller set it.
  if (!entry) return false;
  *width = entry->width;
  return true;
}

}  // namespace vz
