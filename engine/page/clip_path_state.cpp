/*
 * Builds a clip from paths and groups of text objects and works out the box that bounds it.
 * ClipPathRef changes its state through GetModify and reads it through Get. Text entries form
 * groups, each closed by a null entry, and GetClipBox relies on that mark to know where a union
 * ends and an intersection begins.
 */
#include "engine/page/clip_path_state.h"

#include "engine/core/base/memory.h"
#include "engine/page/page_object.h"

namespace vz {

namespace {

// A text object's box widened to whole units.
FloatRect TextBox(const PageObject& text) {
  return FloatRect::FromIntRect(text.GetBBox().GetOuterRect());
}

}  // namespace

ClipText::~ClipText() { Delete(object_); }

ClipPathState::ClipPathState(const ClipPathState& other)
    : SharedBlock(other), paths_(other.paths_), texts_(other.texts_) {}

bool ClipPathRef::AppendPath(const PathRef& path, uint8_t fillMode, bool merge) {
  ClipPathState* state = GetModify();
  if (!state) return false;
  int32_t count = state->paths_.GetCount();
  if (merge && count > 0 && !path.IsNull()) {
    const PathRef& last = state->paths_[count - 1].path;
    FloatRect rect;
    // The new path lies wholly inside this rectangle, so the rectangle cuts nothing more: after
    // 0..100 a path within 10..20 leaves the same clip.
    if (!last.IsNull() && last->IsRect(&rect) && rect.Contains(path->GetBoundingBox())) {
      state->paths_.RemoveLast();
    }
  }
  return state->paths_.Add(ClipPathState::ClipPath{path, fillMode});
}

bool ClipPathRef::AppendTexts(PageObject** texts, int32_t count) {
  ClipPathState* state = GetModify();
  bool kept = state != nullptr;
  for (int32_t i = 0; i < count; ++i) {
    ClipTextRef entry;
    ClipText* block = kept ? entry.New() : nullptr;
    if (!block) {
      // After a failure the loop still runs on, deleting each remaining object, so the caller is
      // left with none.
      Delete(texts[i]);
      texts[i] = nullptr;
      kept = false;
      continue;
    }
    // The block owns the object from here: the entry releases both should
    // the clip fail to take it.
    block->object_ = texts[i];
    texts[i] = nullptr;
    if (!state->texts_.Add(entry)) kept = false;
  }
  // With count 0 only the null end is added, which makes an empty group.
  return kept && state->texts_.Add(ClipTextRef());
}

FloatRect ClipPathRef::GetClipBox() const {
  const ClipPathState* state = Get();
  FloatRect box;
  bool haveBox = false;
  if (!state) return box;
  for (int32_t i = 0; i < state->GetPathCount(); ++i) {
    const PathRef& path = state->GetPath(i);
    // A null path counts as the zero rectangle, not as no clip.
    FloatRect pathBox = path.IsNull() ? FloatRect{} : path->GetBoundingBox();
    if (haveBox) {
      box.Intersect(pathBox);
    } else {
      box = pathBox;
      haveBox = true;
    }
  }
  FloatRect group;
  bool haveGroup = false;
  for (int32_t i = 0; i < state->GetTextCount(); ++i) {
    const PageObject* text = state->GetText(i);
    if (text) {
      FloatRect textBox = TextBox(*text);
      if (haveGroup) {
        group.Union(textBox);
      } else {
        group = textBox;
        haveGroup = true;
      }
      continue;
    }
    // A group without text clips everything away.
    if (!haveGroup) group = FloatRect{};
    if (haveBox) {
      box.Intersect(group);
    } else {
      box = group;
      haveBox = true;
    }
    haveGroup = false;
  }
  return box;
}

}  // namespace vz
