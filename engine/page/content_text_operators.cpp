// The text operators: text state, text positioning and showing strings.

#include "engine/page/content_interpreter.h"

namespace vz {

void ContentInterpreter::UpdateTextRenderingMatrix() {}

void ContentInterpreter::MapTextPoint(float& /*x*/, float& /*y*/) const {}

void ContentInterpreter::AddText(const ByteString* /*strings*/, float /*leadingKerning*/,
                                 const float* /*kernings*/, int32_t /*count*/) {}

void ContentInterpreter::HandleBeginText() {}
void ContentInterpreter::HandleEndText() {}
void ContentInterpreter::HandleMoveTextPoint() {}
void ContentInterpreter::HandleMoveTextPointSetLeading() {}
void ContentInterpreter::HandleSetTextMatrix() {}
void ContentInterpreter::HandleMoveToNextLine() {}
void ContentInterpreter::HandleSetTextLeading() {}
void ContentInterpreter::HandleSetTextRise() {}
void ContentInterpreter::HandleSetCharSpacing() {}
void ContentInterpreter::HandleSetWordSpacing() {}
void ContentInterpreter::HandleSetTextRenderMode() {}
void ContentInterpreter::HandleSetHorizontalScale() {}
void ContentInterpreter::HandleSetFont() {}
void ContentInterpreter::HandleShowText() {}
void ContentInterpreter::HandleShowTextPositioning() {}
void ContentInterpreter::HandleNextLineShowText() {}
void ContentInterpreter::HandleSetSpacingNextLineShowText() {}

}  // namespace vz
