/*
 * Converts single characters between the CJK Windows code pages and UTF-16 through iconv. Both
 * directions name UTF-16BE, so the two bytes of a unit have a fixed order and no byte order mark
 * appears, and both turn a failure into 0.
 */
#include "engine/page/code_page.h"

#include <iconv.h>

namespace vz {

namespace {

const char* CharsetName(int32_t codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    default: return nullptr;
  }
}

// Converts in to out; the number of output bytes, or -1.
int32_t Convert(const char* to, const char* from, const uint8_t* in, size_t inSize, uint8_t* out,
                size_t outSize) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return -1;
  char* input = const_cast<char*>(reinterpret_cast<const char*>(in));
  char* output = reinterpret_cast<char*>(out);
  size_t inLeft = inSize;
  size_t outLeft = outSize;
  const size_t result = iconv(converter, &input, &inLeft, &output, &outLeft);
  iconv_close(converter);
  // Success needs the whole input used up, not only a part converted.
  if (result == static_cast<size_t>(-1) || inLeft != 0) return -1;
  return static_cast<int32_t>(outSize - outLeft);
}

}  // namespace

uint16_t CodePageToUnicode(int32_t codePage, const uint8_t* bytes, int32_t length) {
  const char* name = CharsetName(codePage);
  if (!name || length <= 0 || length > 4) return 0;
  uint8_t out[8];
  // Exactly two bytes make one unit: a surrogate pair or two characters give four and are refused.
  // In 932, 82 A0 gives 30 42, hence 0x3042.
  if (Convert("UTF-16BE", name, bytes, static_cast<size_t>(length), out, sizeof(out)) != 2) return 0;
  return static_cast<uint16_t>(out[0] << 8 | out[1]);
}

int32_t UnicodeToCodePage(int32_t codePage, uint16_t unit, uint8_t* out) {
  const char* name = CharsetName(codePage);
  if (!name) return 0;
  const uint8_t in[2] = {static_cast<uint8_t>(unit >> 8), static_cast<uint8_t>(unit)};
  const int32_t size = Convert(name, "UTF-16BE", in, 2, out, 4);
  return size > 0 ? size : 0;
}

}  // namespace vz
