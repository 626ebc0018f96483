/*
 * Copies graphics states by sharing their five pieces and copying the plain members, and makes the
 * colour reset and dash changes on a piece of the state's own.
 */
#include "engine/page/graphic_states.h"

#include "engine/core/objects/pdf_array.h"

namespace vz {

void GraphicStates::CopyStates(const GraphicStates& other) {
  clipPath.Assign(other.clipPath);
  graphState.Assign(other.graphState);
  colorState.Assign(other.colorState);
  textState.Assign(other.textState);
  generalState.Assign(other.generalState);
}

bool GraphicStates::ResetColorState() {
  // Starting a new piece leaves the old colours intact for other states that share them.
  ColorState* state = colorState.New();
  if (!state) return false;
  state->SetDefaults();
  return true;
}

void AllStates::Copy(const AllStates& other) {
  CopyStates(other);
  textMatrix = other.textMatrix;
  ctm = other.ctm;
  textPosX = other.textPosX;
  textPosY = other.textPosY;
  textLineX = other.textLineX;
  textLineY = other.textLineY;
  textLeading = other.textLeading;
  textRise = other.textRise;
  textHorzScale = other.textHorzScale;
}

bool SetDash(GraphicStates& states, const PdfArray& array, float phase, float scale) {
  GraphState* state = states.graphState.GetModify();
  // An empty array succeeds with no dash, which is a solid line.
  if (!state || !state->SetDashCount(array.GetCount())) return false;
  state->dashPhase = phase * scale;
  for (int32_t i = 0; i < array.GetCount(); ++i) {
    // The array 3 2 with phase 1 and scale 2 becomes 6 4 with phase 2.
    state->GetDashArray()[i] = array.GetNumber(i) * scale;
  }
  return true;
}

}  // namespace vz
