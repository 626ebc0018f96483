/*
 * Builds the UTF-16 string's operations on the shared block and converts between that string and
 * UTF-8, Windows-1252 and PDF text strings. Assignment, appending and substrings hand their units
 * to the block, which decides about sharing, copying and growth. The converters follow one
 * pattern: empty input returns early, GetBuffer reserves the output, the loop writes through the
 * raw pointer, and ReleaseBuffer sets the final length. A null buffer ends a conversion with an
 * empty string, so the result alone does not tell a failed allocation from empty input.
 */
#include "engine/core/base/wide_string.h"

#include <climits>

namespace vz {
namespace {

// The limit for measuring zero-terminated input, so that a measured length is one a block may
// have.
constexpr int32_t kMaxWideLength = StringBlock<char16_t>::kMaxLength;

int32_t MeasureUnits(const char16_t* units, int32_t limit) {
  return StringBlock<char16_t>::MeasureUnits(units, limit);
}

// The two ranges do not overlap, so one unit is enough to tell a first half from a second half.
// The converters join a pair only when a high unit is directly followed by a low one.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Windows-1252 bytes 0x80-0x9F; the five bytes it leaves undefined keep their
// own value as a C1 control, as the platform conversion does.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Indexed directly by the byte value, so the entries must stay in byte order. An undefined code
// still yields a unit (0) and counts towards the decoded length.
const char16_t kPdfDocEncoding[256] = {
    // 0x00-0x17: the same values
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    // 0x18-0x1F: spacing accents
    0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC,
    // 0x20-0x7E: ASCII; 0x7F undefined
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x0000,
    // 0x80-0x9E: punctuation and letters; 0x9F undefined
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000,
    // 0xA0: euro; 0xA1-0xFF Latin-1 except 0xAD undefined
    0x20AC, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x0000, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// ---- construction and assignment ----

WideString::WideString(const char16_t* units, int32_t length) {
  // Null leaves the default empty block, whatever length says.
  if (!units) return;
  // Only a negative length is measured; a given length is taken as it is, so the units may then
  // contain zeros.
  if (length < 0) length = MeasureUnits(units, kMaxWideLength);
  block_ = StringBlock<char16_t>(units, length);
}

// The length is given and not measured, so a zero unit also makes a string of length 1.
WideString::WideString(char16_t unit) : block_(&unit, 1) {}

WideString& WideString::operator=(const char16_t* units) {
  // Null becomes length 0, which empties the string. Units pointing into this string's own block
  // are allowed, because AssignCopy accepts them.
  block_.AssignCopy(units ? MeasureUnits(units, kMaxWideLength) : 0, units);
  return *this;
}

// ---- appending ----

WideString& WideString::operator+=(char16_t unit) {
  ConcatInPlace(1, &unit);
  return *this;
}

WideString& WideString::operator+=(const WideString& other) {
  ConcatInPlace(other.GetLength(), other.block_.Units());
  return *this;
}

WideString& WideString::operator+=(const char16_t* units) {
  if (units) ConcatInPlace(MeasureUnits(units, kMaxWideLength), units);
  return *this;
}

// ---- comparison, substrings, search ----

int WideString::Compare(const WideString& other) const {
  int32_t length = GetLength();
  int32_t otherLength = other.GetLength();
  // Empty strings are settled first because their Units() is null; past these three tests both
  // pointers can be read.
  if (length == 0 && otherLength == 0) return 0;
  if (length == 0) return -1;
  if (otherLength == 0) return 1;
  int32_t common = length < otherLength ? length : otherLength;
  const char16_t* a = block_.Units();
  const char16_t* b = other.block_.Units();
  // The first differing unit decides. This is unit order, not code point order: a surrogate pair
  // starts at 0xD800 or above and so sorts before U+FFFD, although its code point is larger.
  for (int32_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  if (length == otherLength) return 0;
  return length < otherLength ? -1 : 1;
}

WideString WideString::Mid(int32_t first) const {
  // Must come before the subtraction: first = -2 on 5 units would otherwise ask for 7. A first
  // beyond the end gives a negative count, which the block's Mid clamps.
  if (first < 0) first = 0;
  return Mid(first, GetLength() - first);
}

// For an empty string units is null, but length is then 0 and the loop body is not reached.
int32_t WideString::Find(char16_t unit, int32_t start) const {
  int32_t length = GetLength();
  const char16_t* units = block_.Units();
  if (start < 0) start = 0;
  for (int32_t i = start; i < length; ++i) {
    if (units[i] == unit) return i;
  }
  return -1;
}

// ---- UTF-8 ----

ByteString WideString::ToUtf8() const {
  // Works in two passes, one to count bytes and one to write them. Both must classify units in the
  // same way, since the buffer is only requested for the counted size.
  int32_t length = GetLength();
  if (length == 0) return ByteString();
  const char16_t* units = block_.Units();
  // 64 bits, because a unit can take three bytes and the longest wide string would then exceed
  // int32.
  int64_t size = 0;
  for (int32_t i = 0; i < length; ++i) {
    char16_t u = units[i];
    if (u < 0x80) {
      size += 1;
    } else if (u < 0x800) {
      size += 2;
    } else if (IsHighSurrogate(u) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      size += 4;
      ++i;
    } else {
      // Also counts an unpaired surrogate, whose replacement U+FFFD takes three bytes as well.
      size += 3;
    }
  }
  if (size > INT32_MAX / 2) return ByteString();
  ByteString result;
  char* out = result.GetBuffer(static_cast<int32_t>(size));
  if (!out) return ByteString();
  int32_t at = 0;
  for (int32_t i = 0; i < length; ++i) {
    uint32_t c = units[i];
    if (IsHighSurrogate(units[i]) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out[at++] = static_cast<char>(c);
    } else if (c < 0x800) {
      out[at++] = static_cast<char>(0xC0 | (c >> 6));
      out[at++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // The lead byte holds the top bits and each following byte six more: 0x20AC becomes E2 82
      // AC.
      out[at++] = static_cast<char>(0xE0 | (c >> 12));
      out[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[at++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out[at++] = static_cast<char>(0xF0 | (c >> 18));
      out[at++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[at++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // Passing the count keeps zero units inside the text; -1 would cut the result at the first one.
  result.ReleaseBuffer(at);
  return result;
}

WideString WideString::FromUtf8(ByteStringView utf8) {
  const uint8_t* in = utf8.raw();
  int32_t length = utf8.GetLength();
  if (length == 0) return WideString();
  // Never more units than bytes.
  WideString result;
  char16_t* out = result.GetBuffer(length);
  if (!out) return WideString();
  int32_t at = 0;
  int32_t i = 0;
  while (i < length) {
    // The lead byte gives the first bits, the number of continuation bytes and the smallest value
    // that needs this many bytes.
    uint8_t lead = in[i];
    uint32_t c;
    int32_t extra;
    uint32_t minimum;
    if (lead < 0x80) {
      c = lead;
      extra = 0;
      minimum = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      c = lead & 0x1F;
      extra = 1;
      minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      c = lead & 0x0F;
      extra = 2;
      minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      c = lead & 0x07;
      extra = 3;
      minimum = 0x10000;
    } else {
      // Reached by stray continuation bytes, by C0 and C1 (which could only start overlong forms)
      // and by F5 and above (beyond U+10FFFF). One byte is consumed, so the loop always advances.
      out[at++] = 0xFFFD;
      ++i;
      continue;
    }
    int32_t taken = 1;
    bool ok = true;
    for (int32_t k = 0; k < extra; ++k) {
      // The offending byte is not consumed and is read again as a lead: E2 28 gives U+FFFD and
      // then '('.
      if (i + taken >= length || (in[i + taken] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = c << 6 | (in[i + taken] & 0x3F);
      ++taken;
    }
    i += taken;
    // Well-shaped sequences can still be refused: E0 80 80 decodes to 0, below the minimum 0x800,
    // and ED A0 80 to the surrogate D800. Each gives one U+FFFD for its three bytes.
    if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out[at++] = 0xFFFD;
    } else if (c >= 0x10000) {
      // The reverse of the pairing in ToUtf8: 0x1F600 leaves 0xF600, which splits into D83D and
      // DE00.
      c -= 0x10000;
      out[at++] = static_cast<char16_t>(0xD800 + (c >> 10));
      out[at++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out[at++] = static_cast<char16_t>(c);
    }
  }
  result.ReleaseBuffer(at);
  return result;
}

// ---- local code page ----

WideString FromLocalString(const ByteString& local) {
  int32_t length = local.GetLength();
  if (length == 0) return WideString();
  WideString result;
  char16_t* out = result.GetBuffer(length);
  if (!out) return WideString();
  for (int32_t i = 0; i < length; ++i) {
    uint8_t b = local.GetAt(i);
    // Outside 0x80-0x9F a Windows-1252 byte equals its code point, so only that range needs the
    // table.
    out[i] = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : static_cast<char16_t>(b);
  }
  result.ReleaseBuffer(length);
  return result;
}

ByteString ToLocalString(const WideString& wide) {
  int32_t length = wide.GetLength();
  if (length == 0) return ByteString();
  ByteString result;
  char* out = result.GetBuffer(length);
  if (!out) return ByteString();
  const char16_t* units = wide.c_str();
  int32_t at = 0;
  for (int32_t i = 0; i < length; ++i) {
    char16_t u = units[i];
    char b = '?';
    // Units 0x80-0x9F are left to the table search, because most bytes there stand for other
    // characters.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = static_cast<char>(u);
    } else if (IsHighSurrogate(u) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      ++i;  // one character, one '?'
    } else {
      // The position gives the byte: 0x20AC is found at k = 0 and becomes 0x80. Without a match b
      // stays '?'.
      for (int k = 0; k < 32; ++k) {
        if (kWindows1252High[k] == u) {
          b = static_cast<char>(0x80 + k);
          break;
        }
      }
    }
    out[at++] = b;
  }
  // Can be less than length, since a surrogate pair writes a single '?'.
  result.ReleaseBuffer(at);
  return result;
}

// ---- PDF text strings ----

WideString DecodeTextString(const uint8_t* bytes, int32_t length) {
  if (!bytes || length <= 0) return WideString();
  WideString result;
  if (length > 1 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    // Rounds up the bytes after the mark, so an odd last byte still makes a unit: 5 bytes give
    // count 2. The mark alone gives 0.
    int32_t count = (length - 1) / 2;
    if (count == 0) return WideString();
    char16_t* out = result.GetBuffer(count);
    if (!out) return WideString();
    int32_t kept = 0;
    bool inEscape = false;
    for (int32_t i = 0; i < count; ++i) {
      int32_t at = 2 + 2 * i;
      uint8_t high = bytes[at];
      // A missing low byte reads as 0, so a lone final 42 becomes 0x4200.
      uint8_t low = at + 1 < length ? bytes[at + 1] : 0;
      char16_t unit = static_cast<char16_t>(high << 8 | low);
      // The same unit opens and closes an escape, and everything between is dropped: 001B 656E
      // 001B 0041 keeps only 0041. An escape left open drops the rest of the text.
      if (unit == 0x001B) {
        inEscape = !inEscape;
        continue;
      }
      if (!inEscape) out[kept++] = unit;
    }
    result.ReleaseBuffer(kept);
    return result;
  }
  char16_t* out = result.GetBuffer(length);
  if (!out) return WideString();
  for (int32_t i = 0; i < length; ++i) out[i] = kPdfDocEncoding[bytes[i]];
  result.ReleaseBuffer(length);
  return result;
}

WideString DecodeTextString(const ByteString& bytes) {
  return DecodeTextString(bytes.raw_str(), bytes.GetLength());
}

}  // namespace vz
