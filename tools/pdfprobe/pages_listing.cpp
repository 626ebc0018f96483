#include "tools/pdfprobe/pages_listing.h"

#include <cmath>
#include <cstdio>

#include "engine/core/geometry/number_text.h"
#include "engine/core/parser/document.h"
#include "engine/page/page.h"

namespace {

// Appends a whole number as printf's %d or %ld writes it.
char* AppendWhole(char* out, long long value) {
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  return out + vz::WriteUnsigned(magnitude, out);
}

// Appends value as printf's %g writes it (at most 13 bytes). Whole numbers
// below 10^6 (nearly every page size), which %g writes as plain integers, take
// the quick road: formatting floating-point numbers was a tenth of the time of
// listing a large document.
char* AppendNumber(char* out, double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e6 && !(value == 0 && std::signbit(value)))
    return AppendWhole(out, static_cast<long long>(value));
  char text[32];
  const int written = std::snprintf(text, sizeof(text), "%g", value);
  for (int i = 0; i < written && i < static_cast<int>(sizeof(text)) - 1; ++i) *out++ = text[i];
  return out;
}

}  // namespace

void PrintPagesListing(vz::Document* document, std::FILE* out) {
  if (!document) return;
  const int32_t count = document->CountPages();
  char line[96];
  for (int32_t index = 0; index < count; ++index) {
    vz::Page page;
    page.Load(document, document->GetPageDict(index), false);
    // "page <index> <width> <height> <quarter turns>"
    char* at = line;
    for (const char* c = "page "; *c; ++c) *at++ = *c;
    at = AppendWhole(at, index);
    *at++ = ' ';
    at = AppendNumber(at, static_cast<double>(page.GetPageWidth()));
    *at++ = ' ';
    at = AppendNumber(at, static_cast<double>(page.GetPageHeight()));
    *at++ = ' ';
    at = AppendWhole(at, page.GetRotation());
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(at - line), out);
  }
}
