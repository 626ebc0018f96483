// The operators of the graphics state, colours, marked content, compatibility
// sections and Type 3 glyph metrics.

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/color_space.h"
#include "engine/page/content_interpreter.h"
#include "engine/page/optional_content.h"

namespace vz {

// When the stack is full, the q is only counted in unsavedStates_, and HandleRestoreState uses up
// that count before it pops anything. With a full stack, two more q raise the count to 2, the next
// two Q bring it back to 0, and the third Q pops a real state.
void ContentInterpreter::HandleSaveState() {
  if (stateStack_.GetSize() >= kMaxStateDepth) {
    ++unsavedStates_;
    return;
  }
  // Owned for the scope: growing the stack may unwind.
  OwnedNew<AllStates> saved(New<AllStates>());
  if (!saved) return;
  saved->Copy(*states_);
  // Add reports failure with a negative index. Only a successful Add passes ownership to the
  // stack; otherwise the copy is freed at the end of the scope.
  if (stateStack_.Add(saved.Get()) >= 0) saved.Release();
}

void ContentInterpreter::HandleRestoreState() {
  // The uncounted saves are the innermost ones, so their Q come first. Popping here would restore
  // the state of an outer q too early.
  if (unsavedStates_ > 0) {
    --unsavedStates_;
    return;
  }
  const int32_t depth = stateStack_.GetSize();
  if (depth == 0) return;  // a Q without its q
  AllStates* saved = stateStack_[depth - 1];
  states_->Copy(*saved);
  Delete(saved);
  stateStack_.SetSize(depth - 1);
}

void ContentInterpreter::HandleConcatMatrix() {
  // Operands are numbered from the last one back: in "a b c d e f cm" the f is GetNumber(0) and
  // the a is GetNumber(5).
  Matrix matrix{GetNumber(5), GetNumber(4), GetNumber(3),
                GetNumber(2), GetNumber(1), GetNumber(0)};
  // The operand matrix applies first and the old CTM after it. After "2 0 0 2 0 0 cm" and "1 0 0 1
  // 10 0 cm", x = 0 moves to 10 and is then scaled to 20; the reverse order would give 10.
  matrix.Concat(states_->ctm);
  states_->ctm = matrix;
}

void ContentInterpreter::HandleSetLineWidth() {
  if (GraphState* state = states_->graphState.GetModify()) state->lineWidth = GetNumber(0);
}

void ContentInterpreter::HandleSetMiterLimit() {
  if (GraphState* state = states_->graphState.GetModify()) state->miterLimit = GetNumber(0);
}

void ContentInterpreter::HandleSetLineCap() {
  if (GraphState* state = states_->graphState.GetModify()) {
    state->lineCap = static_cast<int32_t>(GetNumber(0));
  }
}

void ContentInterpreter::HandleSetLineJoin() {
  if (GraphState* state = states_->graphState.GetModify()) {
    state->lineJoin = static_cast<int32_t>(GetNumber(0));
  }
}

void ContentInterpreter::HandleSetFlat() {
  if (GeneralState* state = states_->generalState.GetModify()) state->flatness = GetNumber(0);
}

void ContentInterpreter::HandleSetDash() {
  if (TextOnly()) return;
  PdfObject* array = GetOperand(1);
  // In "[3 2] 0 d" the array is operand 1 and the phase operand 0. Anything but an array in that
  // place leaves the dash as it was.
  if (!array || !array->IsArray()) return;
  SetDash(*states_, *array->AsArray(), GetNumber(0), 1);
}

void ContentInterpreter::HandleSetExtGState() {
  PdfObject* object = FindResource("ExtGState", GetOperandString(0).AsView());
  PdfDictionary* dict = object ? object->AsDictionary() : nullptr;
  if (!dict) {
    // The graphics state stays unchanged; the flag records that the name led to no dictionary.
    missingResource_ = 1;
    return;
  }
  ApplyExtGState(*states_, *dict, this);
}

void ContentInterpreter::HandleSetRenderingIntent() {}

// The count must not exceed kMaxColorComponents, the size of the local array; the callers see to
// that. Components left unset stay 0. SetColor and SetColorN pass a null space because their
// operators name none.
void ContentInterpreter::SetOperandColor(bool stroke, const ColorSpace* space, int32_t count) {
  float values[kMaxColorComponents] = {};
  // Restores the written order: for "0.1 0.2 0.3 rg" the count is 3 and values[0] is GetNumber(2),
  // which is 0.1.
  for (int32_t i = 0; i < count; ++i) values[i] = GetNumber(count - 1 - i);
  if (stroke) {
    states_->colorState.SetStrokeColor(space, values);
  } else {
    states_->colorState.SetFillColor(space, values);
  }
}

void ContentInterpreter::SetDeviceColor(bool stroke, int32_t family, int32_t components) {
  SetOperandColor(stroke, GetStockColorSpace(family), components);
}

void ContentInterpreter::HandleSetFillGray() { SetDeviceColor(false, kColorSpaceDeviceGray, 1); }
void ContentInterpreter::HandleSetStrokeGray() { SetDeviceColor(true, kColorSpaceDeviceGray, 1); }
void ContentInterpreter::HandleSetFillRGB() { SetDeviceColor(false, kColorSpaceDeviceRGB, 3); }
void ContentInterpreter::HandleSetStrokeRGB() { SetDeviceColor(true, kColorSpaceDeviceRGB, 3); }
void ContentInterpreter::HandleSetFillCMYK() { SetDeviceColor(false, kColorSpaceDeviceCMYK, 4); }
void ContentInterpreter::HandleSetStrokeCMYK() { SetDeviceColor(true, kColorSpaceDeviceCMYK, 4); }

void ContentInterpreter::SetColorSpace(bool stroke) {
  if (TextOnly()) return;
  const ColorSpace* space = LoadColorSpaceResource(GetOperandString(0).AsView());
  if (!space) return;
  ColorState* state = states_->colorState.GetModify();
  if (!state) return;
  ColorValue& color = stroke ? state->strokeColor : state->fillColor;
  // The new space must be set before the packed RGB is read back from the colour, or the stored
  // RGB would still belong to the old space.
  color.SetColorSpace(space);
  (stroke ? state->strokeRGB : state->fillRGB) = color.GetPackedRGB();
}

void ContentInterpreter::HandleSetFillColorSpace() { SetColorSpace(false); }
void ContentInterpreter::HandleSetStrokeColorSpace() { SetColorSpace(true); }

void ContentInterpreter::SetColor(bool stroke) {
  if (TextOnly()) return;
  // With more than four operands the last four count, since the indexes run back from the final
  // operand.
  SetOperandColor(stroke, nullptr, CountOperands() < 4 ? CountOperands() : 4);
}

void ContentInterpreter::HandleSetFillColor() { SetColor(false); }
void ContentInterpreter::HandleSetStrokeColor() { SetColor(true); }

void ContentInterpreter::SetColorN(bool stroke) {
  if (TextOnly()) return;
  const int32_t operandCount = CountOperands();
  if (operandCount == 0) return;
  PdfObject* top = GetOperand(0);
  // A name on top selects a pattern, and the numbers below it are the colour components that go
  // with it.
  if (top && top->IsName()) {
    Pattern* pattern = LoadPatternResource(top->GetString().AsView(), false);
    if (!pattern) return;
    float values[kMaxColorComponents] = {};
    int32_t count = operandCount - 1;
    if (count > kMaxColorComponents) count = kMaxColorComponents;
    // The name holds index 0, so the numbers start at 1. In "0.2 0.4 0.6 /P scn" the count is 3,
    // values[0] is GetNumber(3) = 0.2 and values[2] is GetNumber(1) = 0.6.
    for (int32_t i = 0; i < count; ++i) values[i] = GetNumber(count - i);
    if (stroke) {
      states_->colorState.SetStrokePattern(pattern, values, count);
    } else {
      states_->colorState.SetFillPattern(pattern, values, count);
    }
    return;
  }
  SetOperandColor(stroke, nullptr,
                  operandCount < kMaxColorComponents ? operandCount : kMaxColorComponents);
}

void ContentInterpreter::HandleSetFillColorN() { SetColorN(false); }
void ContentInterpreter::HandleSetStrokeColorN() { SetColorN(true); }

void ContentInterpreter::HandleBeginMarkedContent() {
  // The depth is kept even when marks are not collected, because hiddenFromDepth_ is compared with
  // it.
  if (markDepth_ < INT32_MAX) ++markDepth_;
  if (!options_.markedContent) return;
  marks_.AddMark(GetOperandString(0), nullptr);
}

void ContentInterpreter::HandleBeginMarkedContentProps() {
  // Raised before the early returns, so that the matching EMC has a level to close, and before the
  // visibility test, which records this level's own depth.
  if (markDepth_ < INT32_MAX) ++markDepth_;
  PdfObject* properties = GetOperand(0);
  if (properties && properties->IsName()) {
    properties = FindResource("Properties", properties->GetString().AsView());
  }
  if (!properties || !properties->IsDictionary()) return;
  // Content of a hidden optional-content group paints nothing; its graphics
  // state operators (clips included) still take effect.
  if (hiddenFromDepth_ == 0 && GetOperandString(1).AsView() == "OC" &&
      !IsContentVisible(document_, properties, false)) {
    // Only the outermost hidden level is recorded. If level 2 is hidden, a hidden level 3 inside
    // it changes nothing, and painting resumes when level 2 ends.
    hiddenFromDepth_ = markDepth_;
  }
  if (!options_.markedContent) return;
  marks_.AddMark(GetOperandString(1), properties);
}

void ContentInterpreter::HandleEndMarkedContent() {
  if (markDepth_ > 0) {
    // Compared before the depth drops, since hiddenFromDepth_ holds the depth of the level that is
    // closing now.
    if (markDepth_ == hiddenFromDepth_) hiddenFromDepth_ = 0;
    --markDepth_;
  }
  if (!options_.markedContent || marks_.IsNull()) return;
  if (marks_->CountItems() <= 1) {
    marks_.SetNull();
  } else {
    marks_.DeleteLastMark();
  }
}

// A mark point has no EMC to close it, so markDepth_ must stay untouched here.
void ContentInterpreter::HandleMarkPoint() {}
void ContentInterpreter::HandleMarkPointProps() {}

void ContentInterpreter::HandleBeginCompatibility() {
  if (compatibilityDepth_ < INT32_MAX) ++compatibilityDepth_;
}

void ContentInterpreter::HandleEndCompatibility() {
  if (compatibilityDepth_ > 0) --compatibilityDepth_;
}

void ContentInterpreter::HandleSetCharWidth() {
  type3Values_[0] = GetNumber(1);
  type3Values_[1] = GetNumber(0);
  type3Colored_ = 1;
}

void ContentInterpreter::HandleSetCachedDevice() {
  // Fills the array in written order: the two widths first, then the four numbers of the bounding
  // box. HandleSetCharWidth sets the first two entries only.
  for (int32_t i = 0; i < 6; ++i) type3Values_[i] = GetNumber(5 - i);
  type3Colored_ = 0;
}

// From here the syntax machine reads up to EI by itself, so the ID and EI of an image do not
// arrive as operators.
void ContentInterpreter::HandleBeginImage() { machine_.BeginInlineImage(); }
void ContentInterpreter::HandleImageData() {}
void ContentInterpreter::HandleEndImage() {}

}  // namespace vz
