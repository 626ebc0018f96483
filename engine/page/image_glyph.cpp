#include "engine/page/image_glyph.h"

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/image_object.h"
#include "engine/page/inline_image_group.h"

namespace vz {

Bitmap* TakeImageGlyphBitmap(PageObject* object, Matrix& matrix) {
  if (!object) return nullptr;
  if (object->GetKind() == PageObjectKind::InlineImageGroup) {
    InlineImageGroup* group = static_cast<InlineImageGroup*>(object);
    if (group->CountPlacements() != 1 || !group->GetBitmap()) return nullptr;
    Bitmap* copy = group->GetBitmap()->Clone();
    if (copy) matrix = group->GetPlacement(0);
    return copy;
  }
  // Image XObjects are decoded through the image loader; until it is part of
  // the engine such a glyph keeps its content and draws as a form.
  return nullptr;
}

}  // namespace vz
