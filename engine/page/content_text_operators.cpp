// The text operators: text state, text positioning and showing strings. Each
// string shown becomes one text object; text shown with a clipping render
// mode is also kept until ET, where it becomes part of the clip.

#include <new>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/cid_font.h"
#include "engine/page/content_interpreter.h"
#include "engine/page/font.h"
#include "engine/page/text_object.h"

namespace vz {

namespace {

// Render modes 4 to 7 add the text to the clip; 7 only that.
constexpr int32_t kFirstClipMode = 4;
constexpr int32_t kClipOnlyMode = 7;

bool IsVerticalWriting(const Font* font) {
  return font && font->GetFontType() == FontType::CIDFont &&
         static_cast<const CIDFont*>(font)->IsVertWriting();
}

// Moves the text position back by a kerning number (in thousandths of the
// font size): along x in horizontal writing, along y in vertical writing.
void ApplyKerning(AllStates& states, float kerning) {
  const TextState* text = states.textState.Get();
  if (!text || kerning == 0) return;
  const float shift = kerning * text->fontSize * 0.001f;
  if (IsVerticalWriting(text->GetFont()))
    states.textPosY -= shift;
  else
    states.textPosX -= shift;
}

// The modes whose glyphs are stroked (with or without fill or clip): their
// objects keep the CTM for the pen.
bool StrokesGlyphs(int32_t mode) { return mode != 0 && mode != 3 && mode != 4 && mode != 7; }

// A render mode operand truncated to an integer; values beyond any mode stay
// beyond them without overflowing.
int32_t TruncateMode(float value) {
  if (!(value > -1000) || !(value < 1000)) return 1000;
  return static_cast<int32_t>(value);
}

// Strings and their kerning numbers for the length of one TJ, released even
// when memory runs out part way.
class ShownStrings {
 public:
  explicit ShownStrings(int32_t capacity)
      : strings_(static_cast<ByteString*>(MemAllocArray(capacity, sizeof(ByteString)))),
        kernings_(static_cast<float*>(MemAllocArray(capacity, sizeof(float)))) {}
  ~ShownStrings() {
    for (int32_t i = 0; i < count_; ++i) strings_.Get()[i].~ByteString();
  }
  ShownStrings(const ShownStrings&) = delete;
  ShownStrings& operator=(const ShownStrings&) = delete;

  bool IsReady() const { return strings_ && kernings_; }
  void Add(const ByteString& string) {
    ::new (static_cast<void*>(strings_.Get() + count_)) ByteString(string);
    kernings_.Get()[count_++] = 0;
  }
  void AddToLastKerning(float value) { kernings_.Get()[count_ - 1] += value; }
  int32_t GetCount() const { return count_; }
  const ByteString* GetStrings() const { return strings_.Get(); }
  const float* GetKernings() const { return kernings_.Get(); }

 private:
  OwnedMemory<ByteString> strings_;
  OwnedMemory<float> kernings_;
  int32_t count_ = 0;
};

}  // namespace

void ContentInterpreter::UpdateTextRenderingMatrix() {
  TextState* text = states_->textState.GetModify();
  if (!text) return;
  Matrix matrix{states_->textHorzScale, 0, 0, 1, 0, 0};
  matrix.Concat(states_->textMatrix);
  matrix.Concat(states_->ctm);
  matrix.Concat(baseMatrix_);
  text->matrix[0] = matrix.a;
  text->matrix[1] = matrix.c;
  text->matrix[2] = matrix.b;
  text->matrix[3] = matrix.d;
}

void ContentInterpreter::MapTextPoint(float& x, float& y) const {
  states_->textMatrix.TransformPoint(x, y);
  states_->ctm.TransformPoint(x, y);
  baseMatrix_.TransformPoint(x, y);
}

void ContentInterpreter::AddText(const ByteString* strings, float leadingKerning,
                                 const float* kernings, int32_t count) {
  ApplyKerning(*states_, leadingKerning);
  const TextState* current = states_->textState.Get();
  Font* font = current ? current->GetFont() : nullptr;
  if (count <= 0 || !font) return;
  const int32_t mode = font->GetFontType() == FontType::Type3 ? 0 : current->renderMode;

  OwnedNew<TextObject> text(New<TextObject>());
  if (!text) return;
  AttachStates(text.Get(), true, true, true);
  if (StrokesGlyphs(mode)) {
    if (TextState* own = text->textState.GetModify()) {
      own->ctm[0] = states_->ctm.a;
      own->ctm[1] = states_->ctm.c;
      own->ctm[2] = states_->ctm.b;
      own->ctm[3] = states_->ctm.d;
    }
  }
  BuildTextItems(*text.Get(), strings, kernings, count);
  float x = states_->textPosX;
  float y = states_->textPosY + states_->textRise;
  MapTextPoint(x, y);
  text->originX = x;
  text->originY = y;
  float dx = 0, dy = 0;
  CalcTextBBox(*text.Get(), dx, dy, states_->textHorzScale);
  states_->textPosX += dx;
  states_->textPosY += dy;

  if (mode >= kFirstClipMode) {
    OwnedNew<TextObject> copy(New<TextObject>());
    if (copy) {
      copy->CopyFrom(*text.Get());
      if (pendingClipTexts_.Add(copy.Get()) >= 0) copy.Release();
    }
  }
  if (mode != kClipOnlyMode) AppendObject(text.Release());
  if (kernings) ApplyKerning(*states_, kernings[count - 1]);
}

void ContentInterpreter::HandleBeginText() {
  states_->textMatrix.SetIdentity();
  UpdateTextRenderingMatrix();
  states_->textPosX = states_->textPosY = 0;
  states_->textLineX = states_->textLineY = 0;
}

void ContentInterpreter::HandleEndText() {
  const int32_t count = pendingClipTexts_.GetSize();
  if (count == 0) return;
  const TextState* text = states_->textState.Get();
  if (!text || text->renderMode < kFirstClipMode) {
    DeletePendingClipTexts();
    return;
  }
  // The clip nulls each copy it takes over, so that the list releases only
  // what is left should memory run out while the clip grows.
  states_->clipPath.AppendTexts(pendingClipTexts_.GetData(), count);
  DeletePendingClipTexts();
}

void ContentInterpreter::HandleMoveTextPoint() {
  states_->textLineX += GetNumber(1);
  states_->textLineY += GetNumber(0);
  states_->textPosX = states_->textLineX;
  states_->textPosY = states_->textLineY;
}

void ContentInterpreter::HandleMoveTextPointSetLeading() {
  HandleMoveTextPoint();
  states_->textLeading = -GetNumber(0);
}

void ContentInterpreter::HandleSetTextMatrix() {
  states_->textMatrix.Set(GetNumber(5), GetNumber(4), GetNumber(3), GetNumber(2), GetNumber(1),
                          GetNumber(0));
  UpdateTextRenderingMatrix();
  states_->textPosX = states_->textPosY = 0;
  states_->textLineX = states_->textLineY = 0;
}

void ContentInterpreter::HandleMoveToNextLine() {
  states_->textLineY -= states_->textLeading;
  states_->textPosX = states_->textLineX;
  states_->textPosY = states_->textLineY;
}

void ContentInterpreter::HandleSetTextLeading() { states_->textLeading = GetNumber(0); }

void ContentInterpreter::HandleSetTextRise() { states_->textRise = GetNumber(0); }

void ContentInterpreter::HandleSetCharSpacing() {
  if (TextState* text = states_->textState.GetModify()) text->charSpace = GetNumber(0);
}

void ContentInterpreter::HandleSetWordSpacing() {
  if (TextState* text = states_->textState.GetModify()) text->wordSpace = GetNumber(0);
}

void ContentInterpreter::HandleSetTextRenderMode() {
  if (TextState* text = states_->textState.GetModify()) text->renderMode = TruncateMode(GetNumber(0));
}

void ContentInterpreter::HandleSetHorizontalScale() {
  states_->textHorzScale = GetNumber(0) * 0.01f;
  UpdateTextRenderingMatrix();
}

void ContentInterpreter::HandleSetFont() {
  float size = GetNumber(0);
  if (size == 0) size = 1;
  Font* font = LoadFontResource(GetOperandString(1));
  if (TextState* text = states_->textState.GetModify()) {
    text->fontSize = size;
    text->SetFont(font);
  }
}

void ContentInterpreter::HandleShowText() {
  const ByteString string = GetOperandString(0);
  if (string.IsEmpty()) return;
  AddText(&string, 0, nullptr, 1);
}

void ContentInterpreter::HandleShowTextPositioning() {
  PdfObject* operand = GetOperand(0);
  const PdfArray* array = operand ? operand->AsArray() : nullptr;
  if (!array || array->GetCount() == 0) return;
  const int32_t elements = array->GetCount();

  bool anyString = false;
  for (int32_t i = 0; i < elements && !anyString; ++i) {
    const PdfObject* element = array->GetElementValue(i);
    anyString = element && element->IsString();
  }
  if (!anyString) {
    for (int32_t i = 0; i < elements; ++i) ApplyKerning(*states_, array->GetNumber(i));
    return;
  }

  // Numbers before the first string that shows anything move the start;
  // numbers after a string are its kerning (an empty string adds nothing and
  // leaves its numbers to the string before it).
  ShownStrings shown(elements);
  if (!shown.IsReady()) return;
  float leadingKerning = 0;
  for (int32_t i = 0; i < elements; ++i) {
    const PdfObject* element = array->GetElementValue(i);
    if (element && element->IsString()) {
      const ByteString string = element->GetString();
      if (!string.IsEmpty()) shown.Add(string);
    } else if (shown.GetCount() == 0) {
      leadingKerning += array->GetNumber(i);
    } else {
      shown.AddToLastKerning(array->GetNumber(i));
    }
  }
  AddText(shown.GetStrings(), leadingKerning, shown.GetKernings(), shown.GetCount());
}

void ContentInterpreter::HandleNextLineShowText() {
  HandleMoveToNextLine();
  HandleShowText();
}

void ContentInterpreter::HandleSetSpacingNextLineShowText() {
  if (TextState* text = states_->textState.GetModify()) {
    text->wordSpace = GetNumber(2);
    text->charSpace = GetNumber(1);
  }
  HandleNextLineShowText();
}

}  // namespace vz
