#ifndef VZ_ENGINE_RENDER_RENDER_STATUS_H
#define VZ_ENGINE_RENDER_RENDER_STATUS_H

// The state of one walk over the page objects of a content holder onto a
// device: the matrix from content space to device pixels, the clip in force
// when the walk began, the clip last applied, and the graphics states that
// objects without a colour of their own inherit. The walk skips objects whose
// box misses the device clip, brings the device clip up to date, sends an
// object through an offscreen group when its transparency asks for one, and
// dispatches by object kind.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/page/graphic_states.h"
#include "engine/render/render_device.h"

namespace vz {

class ContentHolder;
class FormObject;
class PageObject;
class PathObject;
class PauseHandler;
class RenderContext;

// How far the drawing of the current object got when a pause stopped it:
// the pattern pass (the fill's, then the stroke's) and the tiles of that pass
// already on the device. The next slice draws the object again from there.
struct ObjectProgress {
  enum Pass : int32_t { kFillPass = 0, kStrokePass = 1 };
  int32_t pass = kFillPass;
  int64_t tilesDone = 0;
  bool paused = false;
};

// Walks nest through forms, pattern cells, soft-mask groups and Type 3
// glyphs; a walk deeper than this draws nothing, and so does a walk of
// content that is already being drawn further up (content that draws
// itself).
constexpr int32_t kMaxRenderNesting = 32;

class RenderStatus {
 public:
  // The matrix is copied (identity when null). Without parent states the
  // inherited colour is DeviceGray black for fill and stroke.
  RenderStatus(RenderContext* context, RenderDevice* device, const Matrix* matrix,
               const PageObject* stopObject, const GraphicStates* parentStates);
  // Frees the saved clip; the device clip is left as it is (callers bracket
  // every walk with SaveState and RestoreState).
  ~RenderStatus();
  RenderStatus(const RenderStatus&) = delete;
  RenderStatus& operator=(const RenderStatus&) = delete;

  RenderContext* GetContext() const { return context_; }
  RenderDevice* GetDevice() const { return device_; }
  const Matrix& GetMatrix() const { return matrix_; }
  // From the space that the walked content's patterns are placed in to
  // device pixels: the content's own space, except in a pattern cell, whose
  // content has the cell's pattern matrix applied while the patterns it uses
  // sit in the cell's pattern space.
  const Matrix& GetPatternBaseMatrix() const { return hasPatternBase_ ? patternBase_ : matrix_; }
  void SetPatternBaseMatrix(const Matrix& matrix) {
    patternBase_ = matrix;
    hasPatternBase_ = true;
  }
  const GraphicStates& GetInheritedStates() const { return inheritedStates_; }
  const PageObject* GetCurrentObject() const { return currentObject_; }
  void SetCurrentObject(const PageObject* object) { currentObject_ = object; }
  const PageObject* GetStopObject() const { return stopObject_; }

  // The progressive renderer's pause handler, which tiling fills ask between
  // tiles; null in every walk that must finish at once (one-shot renders,
  // forms, groups, pattern cells, masks and glyphs).
  PauseHandler* GetPauseHandler() const { return pause_; }
  void SetPauseHandler(PauseHandler* pause) { pause_ = pause; }
  ObjectProgress& GetProgress() { return progress_; }
  // True once when the current object stopped for a pause, then clear: the
  // object is to be drawn again, resuming from its progress.
  bool TakePause() {
    const bool paused = progress_.paused;
    progress_.paused = false;
    return paused;
  }

  // The alphas that the content of a form which is not a transparency group
  // takes from the form's graphics state (and its callers'): every fill and
  // stroke of the walk is multiplied by them. 1 for a page, a group, a
  // pattern cell or a mask.
  float GetInheritedFillAlpha() const { return inheritedFillAlpha_; }
  float GetInheritedStrokeAlpha() const { return inheritedStrokeAlpha_; }
  // The outer walk's alphas times those of state (a form object's, or a
  // Type 3 text object's).
  void InheritAlpha(const RenderStatus& outer, const GeneralStateRef& state);

  // Brings the device clip to the object's clip state.
  void UpdateClip(const ClipPathRef& clip);
  // 1 when the object is done: drawn through an offscreen group, or not to
  // be drawn at all; 0 to draw it directly.
  int32_t DrawThroughGroup(const PageObject* object);
  // The dispatch by kind alone.
  void DrawObject(const PageObject* object);
  void DrawPathObject(const PathObject* object);
  // The object's path in plain colours: filled by fillMode (0 for no fill)
  // and stroked when stroke is set.
  void DrawPathColors(const PathObject* object, int32_t fillMode, bool stroke);
  void DrawForm(const FormObject* object);

  // Clips the device to the object's path: as a stroke with its graph state,
  // or filled by its fill mode. The device's answer.
  bool ClipToPathObject(const PathObject* object, bool stroke);
  // New states (made with New, the caller's to delete) sharing the inherited
  // colour; when the object's fill colour (stroke colour with stroke) is set,
  // both colours of a private colour state become it. Null without memory.
  GraphicStates* MakePatternStates(const GraphicStates& states, bool stroke) const;

  // The colour an object fills (strokes) with as a device colour, its alpha
  // and the colour scheme applied; 0 paints nothing.
  uint32_t GetFillArgb(const PageObject* object) const;
  uint32_t GetStrokeArgb(const PageObject* object) const;

 private:
  uint32_t GetArgb(const PageObject* object, bool stroke) const;
  void ApplyClipTexts(const ClipPathState& clip);

  RenderContext* context_;
  RenderDevice* device_;
  Matrix matrix_;
  Matrix patternBase_;
  bool hasPatternBase_ = false;
  ClipHandle savedClip_;
  ClipPathRef currentClip_;
  const PageObject* currentObject_ = nullptr;
  const PageObject* stopObject_;
  PauseHandler* pause_ = nullptr;
  ObjectProgress progress_;
  GraphicStates inheritedStates_;
  float inheritedFillAlpha_ = 1;
  float inheritedStrokeAlpha_ = 1;
};

// Walks the holder's objects in list order: 1 at the end of the list, 0 when
// the status's stop object was reached (it is not drawn).
int32_t RenderObjectList(RenderStatus* status, const ContentHolder* holder);
// Clip update, transparency decision, dispatch.
void RenderSingleObject(RenderStatus* status, const PageObject* object);

// The test that decides whether an object is drawn: its box meets the
// content box, edges included.
bool BoxMeetsClip(const PageObject* object, const FloatRect& contentBox);
// The device clip box as a rectangle of content space under matrix.
FloatRect GetContentClipBox(const RenderDevice* device, const Matrix& matrix);

}  // namespace vz

#endif
