/*
 * Reads PDF syntax from a file: bytes through a sliding window, words from bytes, and objects from
 * words by recursive descent. pos_ counts from the header offset, while window positions are
 * absolute in the file. ReadWord leaves its result in word_, wordLength_ and wordIsNumber_, which
 * the next call overwrites, so callers take what they need before reading on. Reading ahead is
 * undone by putting pos_ back. AttachFile must come first, since it sets up the file, the window
 * and the position. Streams with a wrong length are mended by a marker search that remembers its
 * results per block.
 */
#include "engine/core/objects/syntax_reader.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/geometry/fixed_number.h"
#include "engine/core/objects/char_class.h"
#include "engine/core/objects/file_access.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_boolean.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_null.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"
#include "engine/core/objects/stream_services.h"

namespace vz {

namespace {

constexpr char kEndStream[] = "endstream";
constexpr int32_t kEndStreamLength = 9;
// Longest keyword the searches accept (their buffers live on the stack).
constexpr int32_t kMaxKeywordLength = 256;
// How far past a block the search for a marker that starts in it reads: the
// longest marker ("endstream", or a header such as '4294967295 65535 obj').
constexpr int32_t kMarkerReach = 24;
// Dictionary keys up to this length are held on the stack while their value
// is read (every key of the standard, nearly every key of any file).
constexpr int32_t kShortKeyMax = 32;
// An "endstream" index entry not searched yet.
constexpr int32_t kEndStreamUnknown = -2;

// Failure links of a keyword, so that a match overlapping a broken one is not
// missed: fallback[i] is the length of the longest proper prefix of the first
// i + 1 bytes that is also their suffix.
void BuildFallback(ByteStringView keyword, int16_t* fallback) {
  // Callers rule out an empty keyword, as entry 0 is written at once. For "endstream" the links
  // are 0 except for a 1 at index 6, the second 'e': in "endstrendstream" the 'n' after "endstre"
  // falls back to one matched byte, and the match at 6 is found.
  fallback[0] = 0;
  for (int32_t i = 1, k = 0; i < keyword.GetLength(); ++i) {
    while (k > 0 && keyword[i] != keyword[k]) k = fallback[k - 1];
    if (keyword[i] == keyword[k]) ++k;
    fallback[i] = static_cast<int16_t>(k);
  }
}

}  // namespace

// Reads an optional sign and the digits after it and stops at the first other byte, so "12.7"
// gives 12 and "+" gives 0. The sum is unsigned, which makes overflow wrap instead of being
// undefined: "4294967295" gives -1, which ReadObjectAt casts back to the same object number.
int32_t WordToInt(ByteStringView word) {
  int32_t i = 0;
  const int32_t length = word.GetLength();
  bool negative = false;
  if (i < length && (word[i] == '+' || word[i] == '-')) {
    negative = word[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  while (i < length && IsDigitChar(static_cast<uint8_t>(word[i]))) {
    value = value * 10 + static_cast<uint32_t>(word[i] - '0');
    ++i;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

SyntaxReader::~SyntaxReader() { MemFree(endStreamIndex_); }

void SyntaxReader::AttachFile(FileAccess* file, uint32_t headerOffset) {
  MemFree(endStreamIndex_);
  endStreamIndex_ = nullptr;
  endStreamBlocks_ = 0;
  file_ = file;
  headerOffset_ = headerOffset;
  pos_ = 0;
  windowStart_ = 0;
  windowLength_ = 0;
  wordLength_ = 0;
  word_[0] = 0;
  wordIsNumber_ = false;
  uint32_t size = file ? file->GetSize() : 0;
  // Positions are 32-bit signed: larger files are read up to that limit.
  if (size > static_cast<uint32_t>(INT32_MAX)) size = INT32_MAX;
  fileSize_ = size;
  const uint32_t n = fileSize_ < kWindowSize ? fileSize_ : kWindowSize;
  if (n && file_->ReadAt(0, window_, n)) windowLength_ = n;
}

bool SyntaxReader::ReadByteAtAbsolute(uint64_t offset, uint8_t& c) {
  if (!file_ || offset >= fileSize_) return false;
  if (offset >= windowStart_ && offset < static_cast<uint64_t>(windowStart_) + windowLength_) {
    c = window_[offset - windowStart_];
    return true;
  }
  const uint32_t n = fileSize_ < kWindowSize ? fileSize_ : kWindowSize;
  uint64_t start = offset;
  // Near the end the window slides back to stay full: with a file of 1000 bytes and a window of
  // 512, a read at 900 loads 488 to 999.
  if (fileSize_ - offset < n) start = fileSize_ - n;
  // A read just below the window (stepping backwards) puts the offset at the
  // end of the new window, so that a backward walk costs one read per window.
  if (windowLength_ && offset < windowStart_ && windowStart_ - offset <= kWindowSize)
    start = offset + 1 >= n ? offset + 1 - n : 0;
  if (!file_->ReadAt(static_cast<uint32_t>(start), window_, n)) {
    windowLength_ = 0;
    return false;
  }
  windowStart_ = static_cast<uint32_t>(start);
  windowLength_ = n;
  c = window_[offset - start];
  return true;
}

bool SyntaxReader::ReadCharOutsideWindow(uint8_t& c) {
  // pos_ moves only after a successful read, so callers may step back with --pos_ only when a byte
  // was read. Stopping at INT32_MAX keeps the increment from overflowing.
  if (pos_ < 0 || pos_ == INT32_MAX) return false;
  if (!ReadByteAtAbsolute(static_cast<uint64_t>(headerOffset_) + static_cast<uint32_t>(pos_), c))
    return false;
  ++pos_;
  return true;
}

// Looks at a byte without moving pos_, though the window may move.
bool SyntaxReader::ReadCharAt(int32_t pos, uint8_t& c) {
  if (pos < 0) return false;
  return ReadByteAtAbsolute(static_cast<uint64_t>(headerOffset_) + static_cast<uint32_t>(pos), c);
}

bool SyntaxReader::ReadBlock(void* buffer, uint32_t size) {
  if (!file_ || pos_ < 0) return false;
  const uint64_t offset = static_cast<uint64_t>(headerOffset_) + static_cast<uint32_t>(pos_);
  if (offset + size > fileSize_) return false;
  if (size == 0) return true;
  if (!buffer || !file_->ReadAt(static_cast<uint32_t>(offset), buffer, size)) return false;
  pos_ += static_cast<int32_t>(size);
  return true;
}

// Tries to take the next word straight from the window. On false nothing has changed, so ReadWord
// can start again from the same pos_.
bool SyntaxReader::ReadWordInWindow() {
  const uint64_t offset = static_cast<uint64_t>(headerOffset_) + static_cast<uint32_t>(pos_);
  // The unsigned difference turns a position before the window into a huge number, so one test
  // covers both sides.
  if (offset - windowStart_ >= windowLength_) return false;
  const uint8_t* const begin = window_ + (offset - windowStart_);
  const uint8_t* const end = window_ + windowLength_;
  const uint8_t* p = begin;
  while (p < end && IsWhiteSpaceChar(*p)) ++p;
  // A comment, or a word that may go on past the window: the byte-wise road.
  if (p == end || *p == '%') return false;
  const uint8_t* const start = p;
  bool isNumber = true;
  const uint8_t first = *p++;
  if (IsDelimiterChar(first)) {
    isNumber = false;
    if (first == '/') {
      while (p < end && IsWordChar(*p)) ++p;
    } else if (first == '<' || first == '>') {
      if (p == end) return false;
      if (*p == first) ++p;
    }
  } else {
    if (IsRegularChar(first)) isNumber = false;
    for (; p < end; ++p) {
      const char kind = CharClass[*p];
      if (kind == 'R') {
        isNumber = false;
      } else if (kind != 'N') {
        break;
      }
    }
  }
  if (p == end) return false;
  const int32_t length = static_cast<int32_t>(p - start);
  // A longer word is clipped, but pos_ still moves past all of it, so its tail is not read as
  // another word.
  const int32_t kept = length < kMaxWordSize ? length : kMaxWordSize;
  std::memcpy(word_, start, static_cast<size_t>(kept));
  word_[kept] = 0;
  wordLength_ = kept;
  wordIsNumber_ = isNumber;
  pos_ += static_cast<int32_t>(p - begin);
  return true;
}

void SyntaxReader::ReadWord() {
  // Nearly every word lies whole inside the window.
  if (ReadWordInWindow()) return;
  wordLength_ = 0;
  word_[0] = 0;
  wordIsNumber_ = true;
  uint8_t c = 0;
  for (;;) {
    if (!ReadChar(c)) {
      wordIsNumber_ = false;
      return;
    }
    if (IsWhiteSpaceChar(c)) continue;
    if (c != '%') break;
    do {
      if (!ReadChar(c)) {
        wordIsNumber_ = false;
        return;
      }
    } while (!IsEndOfLineChar(c));
  }

  auto append = [this](uint8_t byte) {
    if (wordLength_ < kMaxWordSize) word_[wordLength_++] = static_cast<char>(byte);
  };

  if (IsDelimiterChar(c)) {
    wordIsNumber_ = false;
    append(c);
    if (c == '/') {
      while (ReadChar(c)) {
        if (!IsWordChar(c)) {
          --pos_;
          break;
        }
        append(c);
      }
    } else if (c == '<' || c == '>') {
      // "<<" becomes one word, while "<48" gives "<" and leaves pos_ on the 4, where ReadHexString
      // starts.
      uint8_t next = 0;
      if (ReadChar(next)) {
        if (next == c)
          append(next);
        else
          --pos_;
      }
    }
  } else {
    append(c);
    if (IsRegularChar(c)) wordIsNumber_ = false;
    while (ReadChar(c)) {
      if (!IsWordChar(c)) {
        --pos_;
        break;
      }
      if (IsRegularChar(c)) wordIsNumber_ = false;
      append(c);
    }
  }
  word_[wordLength_] = 0;
}

ByteString SyntaxReader::GetNextWord(bool& isNumber) {
  ReadWord();
  isNumber = wordIsNumber_;
  return ByteString(word_, wordLength_);
}

ByteString SyntaxReader::GetKeyword() {
  ReadWord();
  return ByteString(word_, wordLength_);
}

int32_t SyntaxReader::ReadNumber() {
  ReadWord();
  return wordIsNumber_ ? WordToInt(GetWordView()) : 0;
}

void SyntaxReader::SkipWhiteSpace() {
  uint8_t c = 0;
  for (;;) {
    if (!ReadChar(c)) return;
    if (IsWhiteSpaceChar(c)) continue;
    if (c != '%') {
      --pos_;
      return;
    }
    do {
      if (!ReadChar(c)) return;
    } while (!IsEndOfLineChar(c));
  }
}

// Passes everything up to and including the next line end, not just a line end at pos_. "\r\n"
// counts as one, and a lone '\r' gives back the byte after it.
void SyntaxReader::SkipEndOfLine() {
  uint8_t c = 0;
  while (ReadChar(c)) {
    if (c == '\n') return;
    if (c == '\r') {
      if (ReadChar(c) && c != '\n') --pos_;
      return;
    }
  }
}

// Starts after the opening parenthesis and ends after the matching one; inner pairs are kept, so
// "(a(b)c)" gives "a(b)c". At the end of the file or when memory runs out, the bytes gathered so
// far are the result.
ByteString SyntaxReader::ReadLiteralString() {
  BinaryBuffer buffer;
  int32_t level = 0;
  uint8_t c = 0;
  bool ok = true;
  while (ok && ReadChar(c)) {
    if (c == '(') {
      ++level;
      ok = buffer.AppendByte(c);
    } else if (c == ')') {
      if (level == 0) break;
      --level;
      ok = buffer.AppendByte(c);
    } else if (c == '\\') {
      if (!ReadChar(c)) break;
      switch (c) {
        case 'n':
          ok = buffer.AppendByte('\n');
          break;
        case 'r':
          ok = buffer.AppendByte('\r');
          break;
        case 't':
          ok = buffer.AppendByte('\t');
          break;
        case 'b':
          ok = buffer.AppendByte('\b');
          break;
        case 'f':
          ok = buffer.AppendByte('\f');
          break;
        case '\r': {
          uint8_t next = 0;
          if (ReadChar(next) && next != '\n') --pos_;
          break;
        }
        case '\n':
          break;
        default:
          if (IsOctalDigitChar(c)) {
            // Takes one to three octal digits: "\53" gives 43, and "\777" is 511, of which the low
            // byte 255 is kept.
            uint32_t value = c - '0';
            for (int digits = 1; digits < 3; ++digits) {
              uint8_t next = 0;
              if (!ReadChar(next)) break;
              if (!IsOctalDigitChar(next)) {
                --pos_;
                break;
              }
              value = value * 8 + (next - '0');
            }
            ok = buffer.AppendByte(static_cast<uint8_t>(value & 0xFF));
          } else {
            ok = buffer.AppendByte(c);
          }
          break;
      }
    } else {
      ok = buffer.AppendByte(c);
    }
  }
  return ByteString(buffer.GetBuffer(), buffer.GetSize());
}

// Pairs up the hex digits until '>', skipping any other byte; high is -1 while no digit waits for
// its partner. "<48 6>" gives 0x48 and 0x60, as a single last digit counts as followed by 0.
ByteString SyntaxReader::ReadHexString() {
  BinaryBuffer buffer;
  uint8_t c = 0;
  int high = -1;
  while (ReadChar(c)) {
    if (c == '>') break;
    const int value = HexNibble(c);
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      if (!buffer.AppendByte(static_cast<uint8_t>(high * 16 + value))) break;
      high = -1;
    }
  }
  if (high >= 0) buffer.AppendByte(static_cast<uint8_t>(high * 16));
  return ByteString(buffer.GetBuffer(), buffer.GetSize());
}

// The result is a direct object for the caller to own, or null at the end of the file, at a word
// that starts no object, or when nesting is too deep. The object and generation numbers serve
// decryption; the holder is only stored in references.
PdfObject* SyntaxReader::ReadObject(IndirectObjectHolder* holder, uint32_t objNum,
                                    uint32_t genNum) {
  return ReadObjectAt(holder, objNum, genNum, 0);
}

PdfObject* SyntaxReader::ReadObjectAt(IndirectObjectHolder* holder, uint32_t objNum,
                                      uint32_t genNum, int depth) {
  ReadWord();
  if (wordLength_ == 0) return nullptr;
  const ByteStringView word = GetWordView();

  if (wordIsNumber_) {
    // Kept as values, not text, so that deep nesting costs little stack.
    const FixedNumber number = ParseFixedNumber(word_, wordLength_);
    const int32_t refNum = WordToInt(word);
    // "12 0 R" is a reference to object 12, which shows only two words later. In "12 0 5" pos_
    // goes back to just after the 12, so the 0 and the 5 are read again as numbers of their own.
    const int32_t afterFirst = pos_;
    ReadWord();
    if (wordIsNumber_ && wordLength_ > 0) {
      ReadWord();
      if (GetWordView() == "R") return New<PdfReference>(holder, static_cast<uint32_t>(refNum));
    }
    pos_ = afterFirst;
    return New<PdfNumber>(number);
  }

  if (word == "true" || word == "false") return New<PdfBoolean>(word == "true");
  if (word == "null") return New<PdfNull>();

  if (word == "(" || word == "<") {
    ByteString bytes = word == "(" ? ReadLiteralString() : ReadHexString();
    if (handler_) objects_internal::DecryptString(handler_, objNum, genNum, bytes);
    return New<PdfString>(bytes);
  }

  if (word == "[") {
    // depth counts the containers already open: the 64th level is entered with depth 63, and the
    // 65th gives null.
    if (depth + 1 > kMaxObjectNesting) return nullptr;
    OwnedObject<PdfArray> array(New<PdfArray>());
    if (!array) return nullptr;
    // "]" starts no object, so it gives null and ends the loop; an unknown word or the end of the
    // file ends it the same way, and the elements read so far are kept.
    while (PdfObject* element = ReadObjectAt(holder, objNum, genNum, depth + 1)) {
      if (!array->Add(element)) break;
    }
    return array.Detach();
  }

  if (word_[0] == '/') return New<PdfName>(DecodeName(ByteStringView(word_ + 1, wordLength_ - 1)));

  if (word == "<<") {
    if (depth + 1 > kMaxObjectNesting) return nullptr;
    OwnedObject<PdfDictionary> dict(New<PdfDictionary>());
    if (!dict) return nullptr;
    for (;;) {
      ReadWord();
      // A dictionary cut off by the end of the file is given up as a whole, unlike an array.
      if (wordLength_ == 0) return nullptr;
      if (GetWordView() == ">>") break;
      if (word_[0] != '/') continue;
      // The value's words overwrite the key's: a short key without escapes
      // is kept on the stack, any other decoded into a string.
      const char* const name = word_ + 1;
      const size_t nameLength = static_cast<size_t>(wordLength_ - 1);
      char shortKey[kShortKeyMax];
      ByteString decoded;
      ByteStringView key;
      if (nameLength <= sizeof(shortKey) && !std::memchr(name, '#', nameLength)) {
        std::memcpy(shortKey, name, nameLength);
        key = ByteStringView(shortKey, static_cast<int32_t>(nameLength));
      } else {
        decoded = DecodeName(ByteStringView(name, static_cast<int32_t>(nameLength)));
        key = decoded.AsView();
      }
      PdfObject* value = ReadObjectAt(holder, objNum, genNum, depth + 1);
      if (value) dict->SetAt(key, value);
    }
    dict->ShrinkToFit();
    const int32_t afterDict = pos_;
    ReadWord();
    if (GetWordView() == "stream") {
      if (!streamsAllowed_) return nullptr;
      return ReadStreamObject(dict.Detach(), objNum, genNum);
    }
    pos_ = afterDict;
    return dict.Detach();
  }

  return nullptr;
}

// Takes over dict and builds a file-backed stream that records only offset and size; StreamAccess
// reads, decrypts and decodes the bytes later. The declared length stands only if "endstream"
// follows it; otherwise the end is searched for and Length is corrected.
PdfStream* SyntaxReader::ReadStreamObject(PdfDictionary* dict, uint32_t objNum, uint32_t genNum) {
  (void)objNum;
  // Releases dict on each early return, until the new stream owns it.
  OwnedObject<PdfDictionary> hold(dict);
  if (!dict || !file_) return nullptr;
  int64_t length = dict->GetInteger("Length");
  if (length < 0) length = 0;

  SkipEndOfLine();
  const int32_t dataStart = pos_;
  if (dataStart < 0) return nullptr;
  const uint64_t absoluteStart =
      static_cast<uint64_t>(headerOffset_) + static_cast<uint32_t>(dataStart);
  const uint64_t remaining = absoluteStart < fileSize_ ? fileSize_ - absoluteStart : 0;
  // Never more than the file holds: nothing larger is ever allocated for it.
  if (static_cast<uint64_t>(length) > remaining) length = static_cast<int64_t>(remaining);

  // The test needs only the raw bytes, so encrypted streams are mended alike.
  pos_ = dataStart + static_cast<int32_t>(length);
  // ReadWord skips white space, so a line end between the data and the marker does not count as a
  // wrong length.
  ReadWord();
  if (!IsEndStreamWord()) {
    const int32_t found = FindEndStream(dataStart);
    if (found < 0) return nullptr;
    // found is where the marker starts, so a line end before it stays part of the data: data at
    // 500 and a marker at 621 give 121 bytes.
    length = found - dataStart;
    dict->SetAtInteger("Length", static_cast<int32_t>(length));
  }

  PdfStream* stream = New<PdfStream>(file_, handler_, static_cast<uint32_t>(absoluteStart),
                                     static_cast<uint32_t>(length), dict, genNum);
  if (!stream) return nullptr;
  hold.Detach();
  stream->SetDecodeBudget(budget_);
  // Past "endstream"; a stream ended by "endobj" or by the next object's
  // header leaves that for the caller.
  const int32_t afterData = dataStart + static_cast<int32_t>(length);
  pos_ = afterData;
  ReadWord();
  if (!IsEndStreamWord()) pos_ = afterData;
  return stream;
}

// The edges of the file count as word ends. The byte before matters only if the keyword starts
// with a word character: "obj" inside "endobj" fails, while "/Type" may directly follow another
// word.
bool SyntaxReader::IsWholeWord(int32_t pos, ByteStringView keyword) {
  const int32_t length = keyword.GetLength();
  if (length == 0) return false;
  uint8_t c = 0;
  const int64_t after = static_cast<int64_t>(pos) + length;
  if (after <= INT32_MAX && ReadCharAt(static_cast<int32_t>(after), c) && IsWordChar(c))
    return false;
  if (IsWordChar(keyword[0]) && pos > 0 && ReadCharAt(pos - 1, c) && IsWordChar(c)) return false;
  return true;
}

// Slides a buffer as long as the keyword one byte at a time, testing pos_ itself first; limit 0
// means no bound. On a match pos_ is at its first byte; after a vain search it is left just past
// the first block read.
bool SyntaxReader::SearchKeyword(ByteStringView keyword, bool wholeWord, bool forward,
                                 int32_t limit) {
  const int32_t length = keyword.GetLength();
  if (length == 0 || length > kMaxKeywordLength) return false;
  uint8_t buffer[kMaxKeywordLength];
  const int32_t start = pos_;
  if (!ReadBlock(buffer, static_cast<uint32_t>(length))) return false;
  int64_t i = start;
  // With start 1000, a 5-byte keyword and limit 100, the last place tested is 1105 going forward
  // and 905 going backward.
  const int64_t forwardEnd = static_cast<int64_t>(start) + length + limit;
  const int64_t backwardEnd = static_cast<int64_t>(start) + length - limit;
  for (;;) {
    if (std::memcmp(buffer, keyword.data(), static_cast<size_t>(length)) == 0 &&
        (!wholeWord || IsWholeWord(static_cast<int32_t>(i), keyword))) {
      pos_ = static_cast<int32_t>(i);
      return true;
    }
    uint8_t c = 0;
    if (forward) {
      if (limit != 0 && !(i < forwardEnd)) break;
      const int64_t next = i + length;
      if (next > INT32_MAX || !ReadCharAt(static_cast<int32_t>(next), c)) break;
      std::memmove(buffer, buffer + 1, static_cast<size_t>(length - 1));
      buffer[length - 1] = c;
      ++i;
    } else {
      if (limit != 0 && !(i > backwardEnd)) break;
      if (i <= 0 || !ReadCharAt(static_cast<int32_t>(i - 1), c)) break;
      std::memmove(buffer + 1, buffer, static_cast<size_t>(length - 1));
      buffer[0] = c;
      --i;
    }
  }
  return false;
}

// Returns the distance from pos_ to the match and leaves pos_ just after it: "abc" in "xxabc"
// gives 2. A positive limit counts bytes read, so the whole keyword must fit in it; 0 means no
// bound.
int32_t SyntaxReader::FindForward(ByteStringView keyword, int32_t limit) {
  const int32_t length = keyword.GetLength();
  if (length == 0 || length > kMaxKeywordLength) return -1;
  int16_t fallback[kMaxKeywordLength];
  BuildFallback(keyword, fallback);
  const int32_t start = pos_;
  int64_t count = 0;
  int32_t matched = 0;
  uint8_t c = 0;
  for (;;) {
    if (limit > 0 && count >= limit) return -1;
    if (!ReadChar(c)) return -1;
    ++count;
    while (matched > 0 && c != keyword[matched]) matched = fallback[matched - 1];
    if (c == keyword[matched]) ++matched;
    if (matched == length) return pos_ - start - length;
  }
}

bool SyntaxReader::IsEndStreamWord() const {
  return wordLength_ >= kEndStreamLength && std::memcmp(word_, kEndStream, kEndStreamLength) == 0;
}

// Walks back over at least one white-space byte and then at least one digit; gives the position of
// the first digit, or -1.
int32_t SyntaxReader::DigitsBefore(int32_t pos) {
  uint8_t c = 0;
  int32_t i = pos;
  while (i >= 0 && ReadCharAt(i, c) && IsWhiteSpaceChar(c)) --i;
  if (i == pos) return -1;
  const int32_t last = i;
  while (i >= 0 && ReadCharAt(i, c) && IsDigitChar(c)) --i;
  return i == last ? -1 : i + 1;
}

// For "12 0 obj" with keywordPos 5, the generation is found at 3 and the number at 0, which is
// returned. A word character touching either end, as in "x12 0 obj", gives -1.
int32_t SyntaxReader::ObjectHeaderStart(int32_t keywordPos) {
  uint8_t c = 0;
  if (ReadCharAt(keywordPos + 3, c) && IsWordChar(c)) return -1;
  const int32_t gen = DigitsBefore(keywordPos - 1);
  const int32_t num = gen < 0 ? -1 : DigitsBefore(gen - 1);
  if (num < 0 || (num > 0 && ReadCharAt(num - 1, c) && IsWordChar(c))) return -1;
  return num;
}

// Looks for "endstream", "endobj" and an object header in one pass and returns the distance from
// pos_ to the marker's first byte, or -1.
int32_t SyntaxReader::FindStreamEndMarker(int32_t limit) {
  static const char kObj[] = "obj";
  int16_t fallback[kEndStreamLength];
  BuildFallback(ByteStringView(kEndStream, kEndStreamLength), fallback);
  const int32_t start = pos_;
  int64_t count = 0;
  int32_t streamMatched = 0;
  int32_t objMatched = 0;
  uint8_t c = 0;
  for (;;) {
    if (limit > 0 && count >= limit) return -1;
    if (!ReadChar(c)) return -1;
    ++count;
    while (streamMatched > 0 && c != static_cast<uint8_t>(kEndStream[streamMatched]))
      streamMatched = fallback[streamMatched - 1];
    if (c == static_cast<uint8_t>(kEndStream[streamMatched])) ++streamMatched;
    if (streamMatched == kEndStreamLength) return pos_ - start - kEndStreamLength;
    // 'o' occurs only at the start of "obj", so after a mismatch it is enough to restart at 1 or
    // 0: "oobj" still matches.
    objMatched = c == static_cast<uint8_t>(kObj[objMatched]) ? objMatched + 1 : c == 'o' ? 1 : 0;
    if (objMatched < 3) continue;
    objMatched = 0;
    const int32_t keyword = pos_ - 3;
    const int32_t after = pos_;
    int32_t markerAt = -1;
    uint8_t e = 0, n = 0, d = 0;
    if (keyword >= 3 && ReadCharAt(keyword - 3, e) && ReadCharAt(keyword - 2, n) &&
        ReadCharAt(keyword - 1, d) && e == 'e' && n == 'n' && d == 'd') {
      if (!ReadCharAt(after, c) || !IsWordChar(c)) markerAt = keyword - 3;
    } else {
      markerAt = ObjectHeaderStart(keyword);
    }
    pos_ = after;
    // The walk back over the digits may have passed start; such a marker lies before the searched
    // range, and the search goes on.
    if (markerAt >= start) return markerAt - start;
  }
}

// Gives the position of the first marker from pos on, or -1 with pos_ at the end of the file. The
// index stores, per block, the first marker from that block's start, so that many broken streams
// do not each search the rest of the file.
int32_t SyntaxReader::FindEndStream(int32_t pos) {
  const int64_t end = static_cast<int64_t>(fileSize_) - headerOffset_;
  const int32_t endPos = end > 0 ? static_cast<int32_t>(end) : 0;
  if (pos < 0 || pos >= end) {
    pos_ = endPos;
    return -1;
  }
  const int64_t block = kEndStreamBlock;
  // With blocks of 1000 bytes, pos 2300 gives 3000. This first block is searched directly, because
  // its index entry could name a marker that lies before pos.
  const int64_t blockEnd = (pos / block + 1) * block;
  // A match that starts within pos's own block, found by reading on to the
  // last byte such a match can have.
  pos_ = pos;
  int32_t found =
      FindStreamEndMarker(static_cast<int32_t>(blockEnd - pos + kMarkerReach));
  if (found >= 0) return pos + found;
  if (blockEnd >= end) {
    pos_ = endPos;
    return -1;
  }
  if (!endStreamIndex_) {
    const int64_t blocks = (end + block - 1) / block;
    endStreamIndex_ =
        static_cast<int32_t*>(MemAllocArray(static_cast<size_t>(blocks), sizeof(int32_t)));
    if (!endStreamIndex_) {
      // Without the index: one plain search.
      pos_ = static_cast<int32_t>(blockEnd);
      found = FindStreamEndMarker(0);
      if (found < 0) {
        pos_ = endPos;
        return -1;
      }
      return static_cast<int32_t>(blockEnd) + found;
    }
    endStreamBlocks_ = static_cast<int32_t>(blocks);
    for (int32_t k = 0; k < endStreamBlocks_; ++k) endStreamIndex_[k] = kEndStreamUnknown;
  }
  const int32_t first = static_cast<int32_t>(blockEnd / block);
  int32_t result = -1;
  int32_t k = first;
  // With blocks of 1000 bytes, if blocks 3 and 4 hold no marker and block 5 has one at 5200,
  // entries 3, 4 and 5 all end up as 5200. A stored -1 ends the walk too: no marker follows.
  for (; k < endStreamBlocks_; ++k) {
    if (endStreamIndex_[k] != kEndStreamUnknown) {
      result = endStreamIndex_[k];
      break;
    }
    const int32_t start = static_cast<int32_t>(k * block);
    pos_ = start;
    found = FindStreamEndMarker(static_cast<int32_t>(block + kMarkerReach));
    if (found >= 0) {
      result = start + found;
      endStreamIndex_[k] = result;
      break;
    }
  }
  // No match starts in the blocks passed, so each of them leads to result.
  for (int32_t j = first; j < k; ++j) endStreamIndex_[j] = result;
  if (result < 0) {
    pos_ = endPos;
    return -1;
  }
  pos_ = result + kEndStreamLength;
  return result;
}

}  // namespace vz
