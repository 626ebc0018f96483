/*
 * Turns names as written in a file into their plain bytes, with a short way out for names that
 * hold no '#'.
 */
#include "engine/core/objects/pdf_name.h"

#include "engine/core/objects/char_class.h"

namespace vz {

ByteString DecodeName(ByteStringView name) {
  const int32_t length = name.GetLength();
  const uint8_t* bytes = name.raw();
  int32_t i = 0;
  while (i < length && bytes[i] != '#') ++i;
  if (i == length) return ByteString(name);
  ByteString result;
  // Decoding never lengthens a name, so length bytes are enough.
  char* out = result.GetBuffer(length);
  if (!out) return ByteString();
  int32_t n = 0;
  for (i = 0; i < length; ++i) {
    if (bytes[i] != '#') {
      out[n++] = static_cast<char>(bytes[i]);
      continue;
    }
    // "A#42" gives "AB" (4 * 16 + 2 = 66), while "A#4" stops here and gives "A".
    if (i + 2 >= length) break;
    out[n++] = static_cast<char>(HexDigitValue(bytes[i + 1]) * 16 + HexDigitValue(bytes[i + 2]));
    i += 2;
  }
  result.ReleaseBuffer(n);
  return result;
}

ByteString DecodeNameString(const ByteString& name) {
  if (name.Find('#') < 0) return name;
  return DecodeName(name.AsView());
}

}  // namespace vz
