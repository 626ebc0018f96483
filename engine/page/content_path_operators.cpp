// The path operators: points are collected in flat arrays and become a
// PathData only when the path is painted or clipped.

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/page/content_interpreter.h"
#include "engine/page/path_data.h"
#include "engine/page/path_object.h"

namespace vz {

namespace {

constexpr int32_t kPathGrowStep = 257;
// A path longer than this is damage; further points are dropped.
constexpr int32_t kMaxPathPoints = 1 << 24;

}  // namespace

// On failure the old buffer and its points stay as they were; the new arrays replace them only
// once all three exist.
bool ContentInterpreter::GrowPathBuffer() {
  if (pathCount_ >= kMaxPathPoints) return false;
  // Small paths grow by a fixed step; long ones by half again, so that a path
  // of millions of points is not copied thousands of times.
  const int32_t step = pathCount_ / 2 > kPathGrowStep ? pathCount_ / 2 : kPathGrowStep;
  // From empty, the capacities run 257, 514, 771 and then 1156, because 771 / 2 = 385 is the first
  // half to exceed the fixed step. The last growth is cut to kMaxPathPoints.
  const int32_t capacity = pathCount_ + step < kMaxPathPoints ? pathCount_ + step : kMaxPathPoints;
  // Owned for the scope: the second or third allocation may unwind.
  OwnedMemory<float> xs(static_cast<float*>(MemAllocArray(capacity, sizeof(float))));
  OwnedMemory<float> ys(static_cast<float*>(MemAllocArray(capacity, sizeof(float))));
  OwnedBytes types(static_cast<uint8_t*>(MemAllocArray(capacity, 1)));
  if (!xs || !ys || !types) return false;
  for (int32_t i = 0; i < pathCount_; ++i) {
    xs.Get()[i] = pathXs_[i];
    ys.Get()[i] = pathYs_[i];
    types.Get()[i] = pathTypes_[i];
  }
  // This resets the capacity but not pathCount_, so the copied points still count once the new
  // arrays are in place.
  FreePathBuffer();
  pathXs_ = xs.Release();
  pathYs_ = ys.Release();
  pathTypes_ = types.Release();
  pathCapacity_ = capacity;
  return true;
}

void ContentInterpreter::FreePathBuffer() {
  Free(pathXs_);
  Free(pathYs_);
  Free(pathTypes_);
  pathXs_ = pathYs_ = nullptr;
  pathTypes_ = nullptr;
  pathCapacity_ = 0;
}

void ContentInterpreter::AddPathPoint(float x, float y, uint8_t type) {
  // The current point moves even if the point itself is then dropped for lack of room.
  currentX_ = x;
  currentY_ = y;
  if (type == kPathMoveTo) {
    subpathStartX_ = x;
    subpathStartY_ = y;
    // A move directly after a move replaces it, so "10 10 m 20 20 m" stores only (20, 20) and no
    // empty subpath.
    if (pathCount_ > 0 && pathTypes_[pathCount_ - 1] == kPathMoveTo) {
      pathXs_[pathCount_ - 1] = x;
      pathYs_[pathCount_ - 1] = y;
      return;
    }
  }
  // Also true for the first point, when count and capacity are both zero.
  if (pathCount_ == pathCapacity_ && !GrowPathBuffer()) return;
  pathXs_[pathCount_] = x;
  pathYs_[pathCount_] = y;
  pathTypes_[pathCount_] = type;
  ++pathCount_;
}

void ContentInterpreter::ClosePath() {
  if (pathCount_ == 0) return;
  // Already back at the start, the last point takes the close flag instead of a zero-length line
  // being added. A lone move is left unflagged. Otherwise "0 0 m 10 0 l 10 10 l h" gains a fourth
  // point at (0, 0) carrying the flag.
  if (currentX_ == subpathStartX_ && currentY_ == subpathStartY_) {
    uint8_t& last = pathTypes_[pathCount_ - 1];
    if (last != kPathMoveTo) last |= kPathCloseFlag;
    return;
  }
  AddPathPoint(subpathStartX_, subpathStartY_, kPathLineTo | kPathCloseFlag);
}

// Five points are stored, the last repeating the first with the close flag, so the current point
// ends at (x, y). Negative widths and heights are kept as given.
void ContentInterpreter::AddRectPath(float x, float y, float w, float h) {
  AddPathPoint(x, y, kPathMoveTo);
  AddPathPoint(x + w, y, kPathLineTo);
  AddPathPoint(x + w, y + h, kPathLineTo);
  AddPathPoint(x, y + h, kPathLineTo);
  AddPathPoint(x, y, kPathLineTo | kPathCloseFlag);
}

void ContentInterpreter::AppendClip(PathRef& path, int32_t clipMode, const Matrix& matrix) {
  if (!matrix.IsIdentity()) {
    // The painted object may hold this same path and carries the matrix separately, so the
    // transform goes through GetModify rather than to the shared data. If that returns null, the
    // clip is not applied.
    PathData* own = path.GetModify();
    if (!own) return;
    own->Transform(&matrix);
  }
  const uint8_t fill = clipMode == kPendingClipEvenOdd ? kClipFillEvenOdd : kClipFillWinding;
  states_->clipPath.AppendPath(path, fill, true);
}

void ContentInterpreter::PaintPath(int32_t fillMode, bool stroke) {
  int32_t count = pathCount_;
  const int32_t clipMode = pendingClip_;
  // Path and pending clip are reset before any return, so a failure cannot leak them into the next
  // path. The arrays keep their contents, which are read below through the local count.
  pathCount_ = 0;
  pendingClip_ = kNoPendingClip;
  // A trailing move draws nothing: "0 0 m 10 0 l 50 50 m S" paints two points.
  if (count > 0 && pathTypes_[count - 1] == kPathMoveTo) --count;
  if (count <= 1) {
    if (clipMode == kNoPendingClip) return;
    // A clip by no path leaves nothing visible.
    PathRef empty;
    PathData* data = empty.New();
    if (!data || !data->AppendRect(0, 0, 0, 0)) return;
    states_->clipPath.AppendPath(empty, kClipFillWinding, true);
    return;
  }
  PathRef path;
  PathData* data = path.New();
  if (!data || !data->SetPointCount(count)) return;
  for (int32_t i = 0; i < count; ++i) data->SetPoint(i, pathXs_[i], pathYs_[i], pathTypes_[i]);
  const Matrix matrix = GetPlacementMatrix();
  // With neither fill nor stroke, as for n, no object is made and only the clip below can take
  // effect.
  if (fillMode != kPathNoFill || stroke) {
    OwnedNew<PathObject> object(New<PathObject>());
    if (object) {
      object->fillMode = fillMode;
      object->stroke = stroke;
      object->path = path;
      object->matrix = matrix;
      // The states are attached before AppendClip runs, so an object painted together with W is
      // not clipped by its own path; only later objects are.
      AttachStates(object.Get(), true, false, true);
      object->CalcBoundingBox();
      AppendObject(object.Release());
    }
  }
  if (clipMode != kNoPendingClip) AppendClip(path, clipMode, matrix);
}

void ContentInterpreter::HandleMoveTo() {
  if (TextOnly()) return;
  // Operands count from the top, so y, pushed last, is 0 and x is 1.
  AddPathPoint(GetNumber(1), GetNumber(0), kPathMoveTo);
}

void ContentInterpreter::HandleLineTo() {
  if (TextOnly()) return;
  AddPathPoint(GetNumber(1), GetNumber(0), kPathLineTo);
}

void ContentInterpreter::HandleCurveTo() {
  if (TextOnly()) return;
  // Two control points and then the end point; the curve starts at the point stored before them.
  AddPathPoint(GetNumber(5), GetNumber(4), kPathBezierTo);
  AddPathPoint(GetNumber(3), GetNumber(2), kPathBezierTo);
  AddPathPoint(GetNumber(1), GetNumber(0), kPathBezierTo);
}

void ContentInterpreter::HandleCurveTo23() {
  if (TextOnly()) return;
  // The current point serves as the first control point. It must be read first, because each added
  // point moves it.
  AddPathPoint(currentX_, currentY_, kPathBezierTo);
  AddPathPoint(GetNumber(3), GetNumber(2), kPathBezierTo);
  AddPathPoint(GetNumber(1), GetNumber(0), kPathBezierTo);
}

void ContentInterpreter::HandleCurveTo13() {
  if (TextOnly()) return;
  const float x3 = GetNumber(1);
  const float y3 = GetNumber(0);
  AddPathPoint(GetNumber(3), GetNumber(2), kPathBezierTo);
  // The end point is stored twice, since the second control point coincides with it.
  AddPathPoint(x3, y3, kPathBezierTo);
  AddPathPoint(x3, y3, kPathBezierTo);
}

void ContentInterpreter::HandleClosePath() {
  if (TextOnly()) return;
  ClosePath();
}

void ContentInterpreter::HandleRectangle() {
  if (TextOnly()) return;
  AddRectPath(GetNumber(3), GetNumber(2), GetNumber(1), GetNumber(0));
}

// Only the mode is recorded here, and a later W or W* replaces it. The clip is made by the next
// painting operator or n, when PaintPath has the whole path.
void ContentInterpreter::HandleClip() { pendingClip_ = kPendingClipWinding; }
void ContentInterpreter::HandleEOClip() { pendingClip_ = kPendingClipEvenOdd; }

void ContentInterpreter::HandleStrokePath() {
  if (TextOnly()) return;
  PaintPath(kPathNoFill, true);
}

void ContentInterpreter::HandleCloseStrokePath() {
  if (TextOnly()) return;
  // Closing has to come first, because PaintPath empties the path.
  ClosePath();
  PaintPath(kPathNoFill, true);
}

void ContentInterpreter::HandleFillPath() {
  if (TextOnly()) return;
  PaintPath(kPathFillWinding, false);
}

void ContentInterpreter::HandleFillPathOld() { HandleFillPath(); }

void ContentInterpreter::HandleEOFillPath() {
  if (TextOnly()) return;
  PaintPath(kPathFillEvenOdd, false);
}

void ContentInterpreter::HandleFillStrokePath() {
  if (TextOnly()) return;
  PaintPath(kPathFillWinding, true);
}

void ContentInterpreter::HandleEOFillStrokePath() {
  if (TextOnly()) return;
  PaintPath(kPathFillEvenOdd, true);
}

void ContentInterpreter::HandleCloseFillStrokePath() {
  if (TextOnly()) return;
  ClosePath();
  PaintPath(kPathFillWinding, true);
}

void ContentInterpreter::HandleCloseEOFillStrokePath() {
  if (TextOnly()) return;
  ClosePath();
  PaintPath(kPathFillEvenOdd, true);
}

void ContentInterpreter::HandleEndPath() {
  if (TextOnly()) return;
  // Discards the path without painting it, after turning it into a clip if W or W* is pending.
  PaintPath(kPathNoFill, false);
}

}  // namespace vz
