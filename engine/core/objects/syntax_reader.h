#ifndef VZ_ENGINE_CORE_OBJECTS_SYNTAX_READER_H
#define VZ_ENGINE_CORE_OBJECTS_SYNTAX_READER_H

// Reads PDF file syntax from a FileAccess: bytes through a 512-byte window,
// words, literal and hexadecimal strings, and whole objects including
// file-backed streams.
//
// Positions are relative to the header offset (the offset of "%PDF"; 0 for an
// object stream): absolute offset = header offset + position. Reads at or past
// the end of the file, or before its start, fail.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class DecodeBudget;
class FileAccess;
class IndirectObjectHolder;
class PdfDictionary;
class PdfObject;
class PdfStream;
class SecurityHandler;

class SyntaxReader {
 public:
  static constexpr uint32_t kWindowSize = 512;
  static constexpr int32_t kMaxWordSize = 256;

  // Positions per entry of the "endstream" index.
  static constexpr int32_t kEndStreamBlock = 2048;

  SyntaxReader() = default;
  ~SyntaxReader();
  SyntaxReader(const SyntaxReader&) = delete;
  SyntaxReader& operator=(const SyntaxReader&) = delete;

  // Borrows the file: position 0, the window filled from absolute offset 0.
  void AttachFile(FileAccess* file, uint32_t headerOffset);

  // Strings read afterwards are decrypted, and streams carry the handler.
  void SetSecurityHandler(SecurityHandler* handler) { handler_ = handler; }
  SecurityHandler* GetSecurityHandler() const { return handler_; }
  // Streams read afterwards draw their decoding from budget (borrowed).
  void SetDecodeBudget(DecodeBudget* budget) { budget_ = budget; }
  // When off, a dictionary followed by "stream" fails to parse (null): for
  // readers over bytes that do not outlive the parse, such as decoded object
  // streams, whose file-backed streams would point at freed memory.
  void SetStreamsAllowed(bool allowed) { streamsAllowed_ = allowed; }

  FileAccess* GetFileAccess() const { return file_; }
  uint32_t GetHeaderOffset() const { return headerOffset_; }
  uint32_t GetFileSize() const { return fileSize_; }
  int32_t GetPos() const { return pos_; }
  void SetPos(int32_t pos) { pos_ = pos; }

  // The byte at the position, which then advances; false at the end of the
  // file or when a read fails.
  bool ReadChar(uint8_t& c) {
    // Inside the window (nearly always) without a call. The window lies below
    // INT32_MAX, so a negative position (a huge offset) never falls in it.
    const uint64_t offset = static_cast<uint64_t>(headerOffset_) + static_cast<uint32_t>(pos_);
    if (offset - windowStart_ < windowLength_) {
      c = window_[offset - windowStart_];
      ++pos_;
      return true;
    }
    return ReadCharOutsideWindow(c);
  }
  // The byte at another position; the position does not change.
  bool ReadCharAt(int32_t pos, uint8_t& c);
  // size bytes at the position straight from the file; the position advances
  // only on success.
  bool ReadBlock(void* buffer, uint32_t size);

  // The next word into the word buffer (at most 256 bytes kept; the rest of a
  // longer word is read and dropped). Empty at the end of the file.
  void ReadWord();
  ByteStringView GetWordView() const { return ByteStringView(word_, wordLength_); }
  bool IsWordNumber() const { return wordIsNumber_; }
  // ReadWord and the word.
  ByteString GetNextWord(bool& isNumber);
  ByteString GetKeyword();
  // The next word as an integer when it is numeric, else 0.
  int32_t ReadNumber();

  // Skips white space and comments; the position ends on the next other byte.
  void SkipWhiteSpace();
  // Skips up to and including the next end of line (CR, LF or CR LF).
  void SkipEndOfLine();

  // After the opening '(' / '<'.
  ByteString ReadLiteralString();
  ByteString ReadHexString();

  // The next object, or null. References are made against holder (which may
  // be null); objNum and genNum are those of the enclosing indirect object,
  // used only to decrypt strings.
  PdfObject* ReadObject(IndirectObjectHolder* holder, uint32_t objNum, uint32_t genNum);
  // After the keyword "stream": the stream of dict (taken over; released on
  // failure), or null.
  PdfStream* ReadStreamObject(PdfDictionary* dict, uint32_t objNum, uint32_t genNum);

  // Searches keyword from the position; see the implementation for the limit
  // rules. On success the position is at the match.
  bool SearchKeyword(ByteStringView keyword, bool wholeWord, bool forward, int32_t limit);
  // No word byte right after the match, nor right before it when the keyword
  // starts with a word byte.
  bool IsWholeWord(int32_t pos, ByteStringView keyword);
  // Distance from the position to the first match, the position left after
  // the match; -1 at the end of the file or after limit bytes (0: no limit).
  int32_t FindForward(ByteStringView keyword, int32_t limit);
  // Where the data of a stream whose Length is wrong ends: the position of the
  // first "endstream", "endobj" or object header ('n g obj') at or after pos,
  // or -1 (the position is then at the end of the file). The answers are kept
  // per block of positions, so that many such streams cost one pass over the
  // file instead of one each.
  int32_t FindEndStream(int32_t pos);
  // The position of the object number of an 'n g obj' header whose keyword
  // stands at keywordPos, or -1 when no such header ends there.
  int32_t ObjectHeaderStart(int32_t keywordPos);

 private:
  bool ReadByteAtAbsolute(uint64_t offset, uint8_t& c);
  bool ReadCharOutsideWindow(uint8_t& c);
  // ReadWord for a word that starts and ends inside the window, without a
  // comment before it; false (nothing changed) for any other.
  bool ReadWordInWindow();
  bool IsEndStreamWord() const;
  // Steps back over white space and then at least one digit from pos: the
  // position of the first digit, or -1.
  int32_t DigitsBefore(int32_t pos);
  // FindForward for the first end marker of FindEndStream: the distance from
  // the position to the marker's start.
  int32_t FindStreamEndMarker(int32_t limit);
  PdfObject* ReadObjectAt(IndirectObjectHolder* holder, uint32_t objNum, uint32_t genNum,
                          int depth);

  FileAccess* file_ = nullptr;
  uint32_t headerOffset_ = 0;
  uint32_t fileSize_ = 0;
  int32_t pos_ = 0;
  SecurityHandler* handler_ = nullptr;
  DecodeBudget* budget_ = nullptr;
  bool streamsAllowed_ = true;

  uint8_t window_[kWindowSize];
  uint32_t windowStart_ = 0;
  uint32_t windowLength_ = 0;

  char word_[kMaxWordSize + 1] = {};
  int32_t wordLength_ = 0;
  bool wordIsNumber_ = false;

  // Per block of kEndStreamBlock positions: the first "endstream" at or after
  // the block's start, -1 for none, kEndStreamUnknown before it is searched.
  int32_t* endStreamIndex_ = nullptr;
  int32_t endStreamBlocks_ = 0;
};

// The run-time's atoi, but defined for every input: an optional sign and the
// digits that follow, wrapping on overflow.
int32_t WordToInt(ByteStringView word);

}  // namespace vz

#endif
