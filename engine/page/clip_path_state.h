#ifndef VZ_ENGINE_PAGE_CLIP_PATH_STATE_H
#define VZ_ENGINE_PAGE_CLIP_PATH_STATE_H

// The clip piece of the graphics state: clip paths in the content holder's
// space, each with its fill mode, and the text objects of clipping text
// (each BT ... ET group ended by a null entry).

#include <cstdint>

#include "engine/core/geometry/rect.h"
#include "engine/page/path_data.h"
#include "engine/page/ref_array.h"
#include "engine/page/shared_ref.h"

namespace vz {

class PageObject;

enum ClipFillMode : uint8_t {
  kClipFillEvenOdd = 1,
  kClipFillWinding = 2,
};

// One clipping text object, owned by the block. Clips that share a text
// object share the block: once in a clip a text object never changes.
class ClipText : public SharedBlock {
 public:
  ClipText() = default;
  ClipText(const ClipText&) = delete;
  ClipText& operator=(const ClipText&) = delete;
  ~ClipText();

  const PageObject* GetObject() const { return object_; }

 private:
  friend class ClipPathRef;
  PageObject* object_ = nullptr;
};
using ClipTextRef = SharedRef<ClipText>;

class ClipPathState : public SharedBlock {
 public:
  ClipPathState() = default;
  // Shares every path and text object.
  ClipPathState(const ClipPathState& other);
  ClipPathState& operator=(const ClipPathState&) = delete;
  ~ClipPathState() = default;

  int32_t GetPathCount() const { return paths_.GetCount(); }
  const PathRef& GetPath(int32_t index) const { return paths_[index].path; }
  uint8_t GetFillMode(int32_t index) const { return paths_[index].fillMode; }
  // Text entries, nulls (group ends) included.
  int32_t GetTextCount() const { return texts_.GetCount(); }
  // The text object of an entry, null for a group end.
  const PageObject* GetText(int32_t index) const {
    return texts_[index].IsNull() ? nullptr : texts_[index]->GetObject();
  }

 private:
  friend class ClipPathRef;
  struct ClipPath {
    PathRef path;
    uint8_t fillMode;
  };
  RefArray<ClipPath> paths_;
  RefArray<ClipTextRef> texts_;
};

class ClipPathRef : public SharedRef<ClipPathState> {
 public:
  // Appends a path (shared) with its fill mode. With merge set, a last path
  // that is a rectangle holding the new path's points is dropped first. False
  // without memory.
  bool AppendPath(const PathRef& path, uint8_t fillMode, bool merge);
  // Appends a group of clipping text objects and its null end. The clip
  // takes the objects over one by one (those it cannot keep are deleted),
  // nulling each entry as it does: should an allocation failure unwind part
  // way, the entries still set remain the caller's.
  bool AppendTexts(PageObject** texts, int32_t count);
  // The intersection of the paths' point boxes and of the boxes of the text
  // groups (each the union of its objects' boxes widened to whole units);
  // the zero rectangle when there is nothing.
  FloatRect GetClipBox() const;
};

}  // namespace vz

#endif
