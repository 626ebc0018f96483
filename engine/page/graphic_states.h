#ifndef VZ_ENGINE_PAGE_GRAPHIC_STATES_H
#define VZ_ENGINE_PAGE_GRAPHIC_STATES_H

// The five shared pieces of the graphics state that every page object holds,
// and the interpreter's whole current state (the pieces plus the matrices and
// text positions) that q and Q save and restore.

#include "engine/core/geometry/matrix.h"
#include "engine/page/clip_path_state.h"
#include "engine/page/color_state.h"
#include "engine/page/general_state.h"
#include "engine/page/graph_state.h"
#include "engine/page/text_state.h"

namespace vz {

class PdfArray;

class GraphicStates {
 public:
  GraphicStates() = default;
  GraphicStates(const GraphicStates&) = delete;
  GraphicStates& operator=(const GraphicStates&) = delete;

  // Shares all five pieces of the other.
  void CopyStates(const GraphicStates& other);
  // A new colour piece with both colours DeviceGray black; false without memory.
  bool ResetColorState();

  // Released in the reverse order: general, text, colour, graph, clip.
  ClipPathRef clipPath;
  GraphStateRef graphState;
  ColorStateRef colorState;
  TextStateRef textState;
  GeneralStateRef generalState;
};

class AllStates : public GraphicStates {
 public:
  AllStates() = default;

  // The pieces shared, the rest copied.
  void Copy(const AllStates& other);

  Matrix textMatrix;
  // From the current user space to the holder's space.
  Matrix ctm;
  float textPosX = 0;
  float textPosY = 0;
  float textLineX = 0;
  float textLineY = 0;
  float textLeading = 0;
  float textRise = 0;
  float textHorzScale = 1;
};

// The dash of the line-style piece: phase × scale, and each array element as
// a number × scale. False (unchanged) without memory.
bool SetDash(GraphicStates& states, const PdfArray& array, float phase, float scale);

}  // namespace vz

#endif
