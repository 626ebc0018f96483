#ifndef VZ_ENGINE_PAGE_CONTENT_SYNTAX_H
#define VZ_ENGINE_PAGE_CONTENT_SYNTAX_H
// The content syntax machine: tokenises page content one byte at a time, so
// that content can arrive in chunks of any size and a token, string, nested
// array or inline image may straddle chunks and streams. Finished operands go
// to the operand ring; finished keywords go to the operator sink.
#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/page/operand_ring.h"

namespace vz {

class ContentSyntaxMachine;
class PdfDictionary;

// What the machine calls for keywords and inline images (the interpreter).
class ContentOperatorSink {
 public:
  virtual ~ContentOperatorSink() = default;
  // Runs the operator with the machine's operands; false for an operator
  // that is unknown outside a compatibility section (the parse then stops).
  // The handler of BI calls BeginInlineImage.
  virtual bool DispatchOperator(ContentSyntaxMachine& machine, ByteStringView keyword) = 0;
  // After EI (or at the end of a stream inside the data): the dictionary
  // text is GetInlineDictText, the data GetInlineData (which may be taken).
  virtual void FinishInlineImage(ContentSyntaxMachine& machine) = 0;
};

class ContentSyntaxMachine {
 public:
  static constexpr int32_t kTokenCapacity = 256;
  static constexpr int32_t kMaxContainers = 256;
  // Longer strings and inline-image dictionary texts keep their first bytes.
  static constexpr int32_t kMaxStringBytes = 1 << 20;
  static constexpr int32_t kMaxInlineDataBytes = 32 << 20;

  // Without a sink no operator is run (true, false and null are still objects).
  explicit ContentSyntaxMachine(ContentOperatorSink* sink);
  ~ContentSyntaxMachine();
  ContentSyntaxMachine(const ContentSyntaxMachine&) = delete;
  ContentSyntaxMachine& operator=(const ContentSyntaxMachine&) = delete;

  // Runs the machine over the bytes; stops early once the stop flag is set.
  void FeedContent(const uint8_t* bytes, int32_t length);
  void FeedContent(ByteStringView bytes) { FeedContent(bytes.raw(), bytes.GetLength()); }
  // Ends the token open at the end of a stream; open containers stay open.
  void FinishContent();

  bool IsStopped() const { return stop_ != 0; }
  void SetStopped() { stop_ = 1; }

  OperandRing& GetOperands() { return operands_; }

  // The BI operator: what follows is inline-image dictionary text.
  void BeginInlineImage();
  const BinaryBuffer& GetInlineDictText() const { return stringBuffer_; }
  BinaryBuffer& GetInlineData() { return inlineData_; }

  // The dictionary of inline-image text (without BI and ID), built by a
  // machine of its own, so that no operator runs and nothing leaks into
  // this parse. The caller owns the result; null only when memory runs out.
  static PdfDictionary* ParseInlineImageDict(ByteStringView text);

 private:
  enum State : int32_t {
    kBetween = 0,
    kComment = 1,
    kName = 2,
    kAfterLess = 3,
    kKeyword = 4,
    kNumber = 5,
    kHexString = 6,
    kLiteralString = 7,
    kAfterGreater = 8,
    kInlineDict = 9,
    kInlineData = 10,
  };
  struct Container {
    PdfObject* object = nullptr;
    bool isDict = false;
    // Not held by an enclosing container: released when it closes (or, the
    // outermost, pushed as an operand).
    bool owned = false;
    // A dictionary waiting for a key rather than a value.
    bool expectKey = false;
  };

  void AppendToken(uint8_t byte) {
    if (tokenLength_ < kTokenCapacity) token_[tokenLength_++] = static_cast<char>(byte);
  }
  void AppendString(uint8_t byte) { AppendBounded(stringBuffer_, byte, kMaxStringBytes); }
  // Buffers double as they fill, so that long strings cost no more than short ones.
  static void AppendBounded(BinaryBuffer& buffer, uint8_t byte, int32_t limit) {
    const int32_t length = buffer.GetLength();
    if (length >= limit) return;
    if (length == buffer.GetCapacity() && !buffer.Reserve(length < 512 ? 1024 : length * 2)) return;
    buffer.AppendByte(byte);
  }
  // Handles one byte; false when it must be handled again in the new state.
  bool Step(uint8_t byte);
  bool StepLiteralString(uint8_t byte);
  // An inline image's dictionary text or data: it ends at white space, the
  // two letters and a final byte (any, or white space only).
  struct InlineSection {
    char first;
    char second;
    bool endsAtWhiteOnly;
    BinaryBuffer ContentSyntaxMachine::*buffer;
    int32_t limit;
    void (ContentSyntaxMachine::*finish)();
  };
  static const InlineSection kInlineDictSection;
  static const InlineSection kInlineDataSection;
  // One instance per section, so that its letters and buffer are constants
  // on the byte-by-byte road of image data.
  template <const InlineSection& section>
  bool StepInlineSection(uint8_t byte, bool white);
  void BeginInlineData();

  void FinishName();
  void FinishNumber();
  void FinishHexString();
  void FinishLiteralString();
  void FinishKeyword();
  void FinishInlineImage();

  void BeginArray();
  void BeginDict();
  void BeginContainer(PdfObject* container, bool isDict);
  void EndContainer(bool isDict);
  // Gives the object to the innermost container or, with none open, to the
  // operand ring; false when it was released instead.
  bool AddContentObject(PdfObject* object);
  // The outermost container given up, the ones opened inside dropped.
  PdfObject* DetachOutermost();
  void ReleaseContainers();

  ContentOperatorSink* sink_;
  OperandRing operands_;
  int32_t stop_ = 0;
  int32_t state_ = kBetween;
  char token_[kTokenCapacity];
  int32_t tokenLength_ = 0;
  BinaryBuffer stringBuffer_;
  int32_t stringDepth_ = 0;
  int32_t stringSubState_ = 0;
  int32_t octal_ = 0;
  ByteString pendingKey_;
  Container containers_[kMaxContainers];
  int32_t depth_ = 0;
  // Containers at this depth and above cannot be closed by the content.
  int32_t floorDepth_ = 0;
  int32_t inlineSubState_ = 0;
  uint8_t heldByte_ = 0;
  BinaryBuffer inlineData_;
};

}  // namespace vz

#endif
