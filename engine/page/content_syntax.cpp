/*
 * Turns content bytes into PDF objects and operator calls. FeedContent hands bytes to Step, whose
 * state decides what a byte means; a byte that ends one token may be handled a second time as the
 * start of the next. The Finish functions turn collected bytes into operands, container elements
 * or keywords, while a stack of open arrays and dictionaries decides where each object goes. After
 * BI the machine collects the image's dictionary text and then its data before it calls the sink.
 * FinishContent has to follow the last byte of a stream, or a token still open there is not
 * delivered.
 */
#include "engine/page/content_syntax.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/char_class.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_boolean.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_null.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_string.h"

namespace vz {

namespace {

// Starting capacities, not limits: AppendBounded grows the buffers up to the maximum passed to it.
constexpr int32_t kStringReserve = 1024;
constexpr int32_t kInlineDataReserve = 20480;

bool IsOctalDigit(uint8_t byte) { return byte >= '0' && byte <= '7'; }

// Returns -1 for a byte that is no hex digit, which keeps it apart from the digit 0.
int HexValue(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

}  // namespace

ContentSyntaxMachine::ContentSyntaxMachine(ContentOperatorSink* sink) : sink_(sink) {
  stringBuffer_.Reserve(kStringReserve);
  inlineData_.Reserve(kInlineDataReserve);
}

// Containers still open are held by containers_ and not yet by the operand ring, so clearing the
// operands alone would leak them.
ContentSyntaxMachine::~ContentSyntaxMachine() {
  operands_.ClearOperands();
  ReleaseContainers();
}

void ContentSyntaxMachine::FeedContent(const uint8_t* bytes, int32_t length) {
  if (!bytes) return;
  int32_t pos = 0;
  while (pos < length && !stop_) {
    // The position moves on only when Step has used the byte. Step returns false only after a
    // change to a state or sub-state that accepts the byte, so a byte is handled at most twice and
    // the loop cannot hang.
    if (Step(bytes[pos])) ++pos;
  }
}

bool ContentSyntaxMachine::Step(uint8_t byte) {
  // The classes used here are 'W' for white space, 'N' for bytes that can form a number and 'R'
  // for other regular bytes; the rest are delimiters.
  const char kind = CharClass[byte];
  switch (state_) {
    case kBetween:
      if (kind == 'W') return true;
      if (kind == 'N' || kind == 'R') {
        state_ = kind == 'N' ? kNumber : kKeyword;
        tokenLength_ = 0;
        AppendToken(byte);
        return true;
      }
      switch (byte) {
        case '%': state_ = kComment; break;
        case '(':
          state_ = kLiteralString;
          stringDepth_ = 1;
          stringSubState_ = 0;
          stringBuffer_.Clear();
          break;
        case '/': state_ = kName; tokenLength_ = 0; break;
        case '<': state_ = kAfterLess; break;
        case '>': state_ = kAfterGreater; break;
        case '[': BeginArray(); break;
        case ']': EndContainer(false); break;
        default: break;  // ')', '{' and '}' alone mean nothing
      }
      return true;
    case kComment:
      if (byte == '\n' || byte == '\r') state_ = kBetween;
      return true;
    case kName:
      if (kind == 'R' || kind == 'N') {
        AppendToken(byte);
        return true;
      }
      // The ending byte may open the next token, as the second slash in "/A/B" does, so it is
      // handed back.
      state_ = kBetween;
      FinishName();
      return false;
    case kAfterLess:
      if (byte == '<') {
        state_ = kBetween;
        BeginDict();
        return true;
      }
      // One '<' does not tell a dictionary from a hex string. In "<41>" the 4 settles it, and as
      // it is already the first digit it must be handled again.
      stringBuffer_.Clear();
      state_ = kHexString;
      return false;
    case kKeyword:
      if (kind == 'R' || kind == 'N') {
        AppendToken(byte);
        return true;
      }
      // Set before the keyword runs, because the handler of BI switches the state to kInlineDict;
      // setting it afterwards would undo that.
      state_ = kBetween;
      FinishKeyword();
      return false;  // the loop ends at once when the stop flag is set
    case kNumber:
      if (kind == 'N') {
        AppendToken(byte);
        return true;
      }
      if (kind == 'R') {  // as in 12a: the content is broken from here on
        stop_ = 1;
        return true;
      }
      state_ = kBetween;
      FinishNumber();
      return false;
    case kHexString:
      if (byte == '>') {
        state_ = kBetween;
        FinishHexString();
      } else {
        // Everything up to '>' is stored as it comes; FinishHexString sorts out what is not a
        // digit.
        AppendString(byte);
      }
      return true;
    case kLiteralString:
      return StepLiteralString(byte);
    case kAfterGreater:
      state_ = kBetween;
      if (byte == '>') {
        EndContainer(true);
        return true;
      }
      return false;  // a lone '>' is ignored
    case kInlineDict:
      return StepInlineSection<kInlineDictSection>(byte, kind == 'W');
    case kInlineData:
      return StepInlineSection<kInlineDataSection>(byte, kind == 'W');
    default:
      state_ = kBetween;
      return false;
  }
}

bool ContentSyntaxMachine::StepLiteralString(uint8_t byte) {
  // Sub-state 0 is plain text, 1 follows a backslash, 2 and 3 follow one and two octal digits, and
  // 4 follows a backslash with a carriage return. They are members, so an escape may straddle two
  // chunks.
  switch (stringSubState_) {
    case 0:
      if (byte == ')') {
        // Balanced parentheses belong to the string: in "(a(b)c)" the depth runs 1, 2, 1, 0, and
        // only the last ')' ends it without being stored.
        if (--stringDepth_ == 0) {
          state_ = kBetween;
          FinishLiteralString();
        } else {
          AppendString(byte);
        }
      } else if (byte == '(') {
        if (stringDepth_ < INT32_MAX) ++stringDepth_;
        AppendString(byte);
      } else if (byte == '\\') {
        stringSubState_ = 1;
      } else {
        AppendString(byte);
      }
      return true;
    case 1:
      stringSubState_ = 0;
      if (IsOctalDigit(byte)) {
        octal_ = byte - '0';
        stringSubState_ = 2;
        return true;
      }
      switch (byte) {
        case 'n': AppendString('\n'); break;
        case 'r': AppendString('\r'); break;
        case 't': AppendString('\t'); break;
        case 'b': AppendString('\b'); break;
        case 'f': AppendString('\f'); break;
        // Nothing is stored yet: a line feed may follow, and the pair counts as one line end.
        case '\r': stringSubState_ = 4; break;
        case '\n': break;  // the line continues
        default: AppendString(byte); break;  // also '(', ')' and '\'
      }
      return true;
    case 2:
    case 3:
      if (IsOctalDigit(byte)) {
        // An escape takes at most three digits: \101 gives 8, then 65, which is 'A'. Larger values
        // keep their low eight bits, so \777 (511) becomes 255.
        octal_ = octal_ * 8 + (byte - '0');
        if (stringSubState_ == 2) {
          stringSubState_ = 3;
        } else {
          AppendString(static_cast<uint8_t>(octal_ & 0xFF));
          stringSubState_ = 0;
        }
        return true;
      }
      // A shorter escape ends at the first byte that is no octal digit: \53 before an x stores 43,
      // a '+', and the x is then handled as plain text.
      AppendString(static_cast<uint8_t>(octal_ & 0xFF));
      stringSubState_ = 0;
      return false;
    default:  // after a backslash and a carriage return
      stringSubState_ = 0;
      return byte == '\n';
  }
}

// Inline-image dictionary text ends at white space, the keyword ID and one
// more byte; the data at white space, the keyword EI and white space. The
// white space before the keyword belongs to neither: bytes that turn out not
// to end the section are given back to it.
const ContentSyntaxMachine::InlineSection ContentSyntaxMachine::kInlineDictSection = {
    'I', 'D', false, &ContentSyntaxMachine::stringBuffer_, kMaxStringBytes,
    &ContentSyntaxMachine::BeginInlineData};
const ContentSyntaxMachine::InlineSection ContentSyntaxMachine::kInlineDataSection = {
    'E', 'I', true, &ContentSyntaxMachine::inlineData_, kMaxInlineDataBytes,
    &ContentSyntaxMachine::FinishInlineImage};

template <const ContentSyntaxMachine::InlineSection& section>
bool ContentSyntaxMachine::StepInlineSection(uint8_t byte, bool white) {
  // Sub-state 0 collects, 1 holds a white-space byte, and 2 and 3 have matched one and both
  // letters. In image data, a space, E and Q reach sub-state 2; the Q fails, so the space and the
  // E go into the buffer and the Q is handled again.
  BinaryBuffer& buffer = this->*section.buffer;
  // The held white space and the letters matched so far were not the end
  // after all; the byte is handled again from the start.
  auto giveBack = [&](int32_t letters) {
    AppendBounded(buffer, heldByte_, section.limit);
    if (letters > 0) AppendBounded(buffer, static_cast<uint8_t>(section.first), section.limit);
    if (letters > 1) AppendBounded(buffer, static_cast<uint8_t>(section.second), section.limit);
    inlineSubState_ = 0;
    return false;
  };
  switch (inlineSubState_) {
    case 0:
      if (white) {
        heldByte_ = byte;
        inlineSubState_ = 1;
      } else {
        AppendBounded(buffer, byte, section.limit);
      }
      return true;
    case 1:
      // A second white-space byte also lands here: the first goes into the buffer and the second
      // is held in its place, so only the last one before the keyword is left out.
      if (byte != section.first) return giveBack(0);
      inlineSubState_ = 2;
      return true;
    case 2:
      if (byte != section.second) return giveBack(1);
      inlineSubState_ = 3;
      return true;
    default:
      // Image data may hold the letters EI by chance, so there they count only with white space
      // after them. For the dictionary text any byte after ID ends the section, and that byte is
      // used up.
      if (!white && section.endsAtWhiteOnly) return giveBack(2);
      (this->*section.finish)();
      return true;
  }
}

void ContentSyntaxMachine::BeginInlineData() {
  // stringBuffer_ is left alone here, as it holds the dictionary text until the sink has read it.
  state_ = kInlineData;
  inlineSubState_ = 0;
  inlineData_.Clear();
}

void ContentSyntaxMachine::FinishContent() {
  switch (state_) {
    case kName: FinishName(); break;
    case kKeyword: state_ = kBetween; FinishKeyword(); break;
    case kNumber: FinishNumber(); break;
    case kHexString: FinishHexString(); break;
    case kLiteralString:
      // An octal escape cut off by the end of the stream still yields its byte.
      if (stringSubState_ == 2 || stringSubState_ == 3) {
        AppendString(static_cast<uint8_t>(octal_ & 0xFF));
      }
      FinishLiteralString();
      break;
    // White space and letters matched but not yet confirmed are left out, so a stream that ends
    // right after EI still gives the data without its end marker.
    case kInlineData: FinishInlineImage(); break;
    default: break;  // dictionary text that never reached ID is dropped
  }
  // This also cancels the inline-image state when the last keyword, run just above, was BI: no
  // image carries over into the next stream.
  state_ = kBetween;
  stringSubState_ = 0;
  inlineSubState_ = 0;
}

void ContentSyntaxMachine::BeginInlineImage() {
  state_ = kInlineDict;
  inlineSubState_ = 0;
  stringBuffer_.Clear();
}

void ContentSyntaxMachine::FinishInlineImage() {
  state_ = kBetween;
  inlineSubState_ = 0;
  // The sink reads both buffers during this call, so they are cleared only after it. The state is
  // already back to kBetween by then.
  if (sink_) sink_->FinishInlineImage(*this);
  stringBuffer_.Clear();
  inlineData_.Clear();
}

void ContentSyntaxMachine::FinishName() {
  if (depth_ == 0) {
    operands_.PushName(token_, tokenLength_);
    return;
  }
  Container& inner = containers_[depth_ - 1];
  const ByteString raw(token_, tokenLength_);
  if (!inner.isDict) {
    inner.object->AsArray()->AddName(raw);
    return;
  }
  // Only a dictionary's own names flip between key and value: a name inside
  // an array that is a value leaves the dictionary waiting for its next key.
  if (inner.expectKey) {
    pendingKey_ = raw;
  } else {
    inner.object->AsDictionary()->SetAtName(pendingKey_, raw);
  }
  inner.expectKey = !inner.expectKey;
}

void ContentSyntaxMachine::FinishNumber() {
  if (depth_ == 0) {
    // At the top level the ring receives the token's text; a PdfNumber is built only for a
    // container.
    operands_.PushNumber(token_, tokenLength_);
    return;
  }
  AddContentObject(New<PdfNumber>(ParseFixedNumber(token_, tokenLength_)));
}

void ContentSyntaxMachine::FinishHexString() {
  // Decoded in place: the bytes never outrun the digits they come from.
  uint8_t* text = stringBuffer_.GetBuffer();
  const int32_t length = stringBuffer_.GetLength();
  int32_t out = 0;
  int high = -1;
  for (int32_t i = 0; i < length; ++i) {
    const int value = HexValue(text[i]);
    // White space and stray bytes between digits are skipped and do not break up a pair.
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      text[out++] = static_cast<uint8_t>(high * 16 + value);
      high = -1;
    }
  }
  // A missing last digit counts as 0: "<414>" gives the bytes 0x41 and 0x40.
  if (high >= 0) text[out++] = static_cast<uint8_t>(high * 16);
  stringBuffer_.SetLength(out);
  AddContentObject(New<PdfString>(stringBuffer_.GetByteString()));
}

void ContentSyntaxMachine::FinishLiteralString() {
  AddContentObject(New<PdfString>(stringBuffer_.GetByteString()));
}

void ContentSyntaxMachine::FinishKeyword() {
  const ByteStringView keyword(token_, tokenLength_);
  // These three words are operands, so they return before the operands are cleared and work inside
  // containers too.
  if (keyword == "true" || keyword == "false") {
    AddContentObject(New<PdfBoolean>(keyword == "true"));
    return;
  }
  if (keyword == "null") {
    AddContentObject(New<PdfNull>());
    return;
  }
  if (sink_ && !sink_->DispatchOperator(*this, keyword)) stop_ = 1;
  // Cleared whether or not the operator was run, so that its operands cannot pass to the next one.
  operands_.ClearOperands();
}

bool ContentSyntaxMachine::AddContentObject(PdfObject* object) {
  if (!object) return false;
  if (depth_ == 0) {
    operands_.PushObject(object);
    return true;
  }
  Container& inner = containers_[depth_ - 1];
  if (!inner.isDict) return inner.object->AsArray()->Add(object);
  if (inner.expectKey) {  // a value without a key
    // In "<<5 /K 6>>" the 5 is released and the dictionary still waits for a key, so K gets the 6.
    PdfObject::Release(object);
    return false;
  }
  inner.expectKey = true;
  return inner.object->AsDictionary()->SetAt(pendingKey_, object);
}

void ContentSyntaxMachine::BeginArray() { BeginContainer(New<PdfArray>(), false); }

void ContentSyntaxMachine::BeginDict() { BeginContainer(New<PdfDictionary>(), true); }

// A container is linked to its parent when it opens, not when it closes. In "[1 [2] 3]" the inner
// array joins the outer one at its '[', so its ']' only pops the level, while the outer ']' pushes
// the whole array as an operand.
void ContentSyntaxMachine::BeginContainer(PdfObject* container, bool isDict) {
  // Running out of memory or nesting too deeply stops the parse, as later closing brackets would
  // no longer match the stack.
  if (!container || depth_ == kMaxContainers) {
    PdfObject::Release(container);
    stop_ = 1;
    return;
  }
  bool owned = true;
  if (depth_ > 0) {
    Container& inner = containers_[depth_ - 1];
    if (!inner.isDict) {
      if (!inner.object->AsArray()->Add(container)) {
        stop_ = 1;
        return;
      }
      owned = false;
    } else if (!inner.expectKey && !pendingKey_.IsEmpty()) {
      // The key is used up now, before the nested container reads keys of its own. That is why a
      // single pendingKey_ serves all depths.
      inner.expectKey = true;
      if (!inner.object->AsDictionary()->SetAt(pendingKey_, container)) {
        stop_ = 1;
        return;
      }
      owned = false;
    } else {
      // A container where a key belongs, or under an empty key: parsed and
      // then dropped.
      inner.expectKey = true;
    }
  }
  Container& level = containers_[depth_++];
  level.object = container;
  level.isDict = isDict;
  level.owned = owned;
  level.expectKey = isDict;
}

void ContentSyntaxMachine::EndContainer(bool isDict) {
  // A closer of the wrong kind is ignored: "[1 >>" leaves the array open. The same goes for a
  // closer at or below the floor, which with a floor of 0 means that nothing is open.
  if (depth_ <= floorDepth_ || containers_[depth_ - 1].isDict != isDict) return;
  Container& level = containers_[--depth_];
  PdfObject* object = level.object;
  level.object = nullptr;
  if (!level.owned) return;
  if (depth_ == 0) {
    operands_.PushObject(object);
  } else {
    // Still owned below the top level means that the parent had no place for it, so it is dropped
    // here.
    PdfObject::Release(object);
  }
}

PdfObject* ContentSyntaxMachine::DetachOutermost() {
  if (depth_ == 0) return nullptr;
  PdfObject* outermost = containers_[0].object;
  containers_[0].object = nullptr;
  for (int32_t i = 1; i < depth_; ++i) {
    // A level that is not owned belongs to its parent and goes with it; releasing it here as well
    // would free it twice.
    if (containers_[i].owned) PdfObject::Release(containers_[i].object);
    containers_[i].object = nullptr;
  }
  depth_ = 0;
  // Ownership passes to the caller, and with the depth at 0 the destructor will not release the
  // object again.
  return outermost;
}

void ContentSyntaxMachine::ReleaseContainers() { PdfObject::Release(DetachOutermost()); }

PdfDictionary* ContentSyntaxMachine::ParseInlineImageDict(ByteStringView text) {
  ContentSyntaxMachine machine(nullptr);
  // The text comes without its "<<", so the dictionary is opened by hand.
  machine.BeginDict();
  machine.floorDepth_ = 1;  // a stray ">>" does not close it
  machine.FeedContent(text);
  // Text such as "/W 8" has no delimiter after its last token; without this call the 8 would be
  // lost.
  machine.FinishContent();
  // The floor kept the dictionary open, so it is on the container stack and not in the operand
  // ring. Nested containers the text left unclosed stay part of it if they were linked.
  PdfObject* outermost = machine.DetachOutermost();
  return outermost ? outermost->AsDictionary() : nullptr;
}

}  // namespace vz
