/*
 * Extracts a lone image's bitmap from a page object, by copying a group's bitmap or by decoding
 * through a temporary loader. Either way the matrix is written only once a copy exists, so a null
 * result leaves the caller's matrix as it was.
 */
#include "engine/page/image_glyph.h"

#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/image_loader.h"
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
  if (object->GetKind() != PageObjectKind::Image) return nullptr;
  ImageObject* image = static_cast<ImageObject*>(object);
  const ImageDescriptor* descriptor = image->GetDescriptor();
  OwnedNew<ImageLoader> loader(descriptor ? descriptor->CreateLoader(false) : nullptr);
  if (!loader) return nullptr;
  // The copy has to outlive the loader, which is deleted on return.
  Bitmap* copy = loader->Clone();
  if (copy) matrix = image->matrix;
  return copy;
}

}  // namespace vz
