#include "engine/render/image_render.h"

#include <cmath>

#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/page/general_state.h"
#include "engine/page/image_object.h"
#include "engine/page/inline_image_group.h"
#include "engine/page/optional_content.h"
#include "engine/page/path_data.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/render_status.h"

namespace vz {

namespace {

// Whether the image lands on fewer device pixels than it has in either
// direction. Shrunk by nearest-neighbour sampling, the thin lines of a scanned
// page fall between the samples and vanish; such images are always averaged.
bool ShrinksImage(const BitmapSource& source, const Matrix& matrix) {
  const double across = std::hypot(static_cast<double>(matrix.a), static_cast<double>(matrix.b));
  const double down = std::hypot(static_cast<double>(matrix.c), static_cast<double>(matrix.d));
  return across < source.GetWidth() || down < source.GetHeight();
}

// The walk's fill alpha for an object as a byte, truncated as for paths so
// that an image and a fill at one alpha blend alike.
int FillAlphaByte(const RenderStatus* status, const PageObject* object) {
  float alpha = status->GetInheritedFillAlpha();
  if (const GeneralState* general = object->generalState.Get()) alpha *= general->fillAlpha;
  if (!(alpha > 0)) return 0;
  if (alpha >= 1) return 255;
  return static_cast<int>(alpha * 255);
}

// In an alpha soft-mask group an image paints its shape at the fill alpha
// as a grey level.
void RenderImageShape(RenderStatus* status, const ImageObject* image, const Matrix& matrix,
                      int flags) {
  const int alpha = FillAlphaByte(status, image);
  const uint32_t grey = 0xFF000000u + static_cast<uint32_t>(alpha) * 0x010101u;
  LoadedImage loaded;
  if (!LoadImageSource(loaded, image, status->GetContext()->GetPageCache())) return;
  BitmapSource* source = loaded.source;
  if (source->GetType() == BitmapType::Plain) {
    PathData square;
    if (square.AppendRect(0, 0, 1, 1))
      status->GetDevice()->DrawPath(square, &matrix, nullptr, grey, 0, kFillNonZero);
  } else {
    DrawBitmapShape(status, source, grey, matrix, flags);
  }
  ReleaseImageSource(loaded);
}

}  // namespace

int32_t RenderImageObject(RenderStatus* status, const ImageObject* image) {
  const ImageDescriptor* descriptor = image->GetDescriptor();
  if (!descriptor || !descriptor->GetStream()) return 1;
  RenderContext* context = status->GetContext();
  RenderDevice* device = status->GetDevice();
  if (const PdfDictionary* oc = descriptor->GetOC()) {
    const bool forPrint = (context->GetOptions().flags & kRenderPrintContent) ||
                          device->GetDeviceClass() == kDevicePrinter;
    if (!IsContentVisible(context->GetDocument(), oc, forPrint)) return 1;
  }
  Matrix matrix = image->matrix;
  matrix.Concat(status->GetMatrix());

  int left = 0, top = 0;
  OwnedNew<Bitmap> direct(DirectImageLoader(image, matrix, device->GetClipBox(), left, top));
  if (direct) {
    if (direct->IsMaskType())
      device->SetBitMask(direct.Get(), left, top, status->GetFillArgb(image));
    else
      device->SetDIBits(direct.Get(), left, top, kBlendNormal);
    return 1;
  }
  const int flags = (context->GetOptions().flags & kRenderImageFlag) ? kStretchNearest
                                                                     : kStretchSmooth;
  if (context->GetOptions().colorMode == kColorSchemeAllWhite) {
    RenderImageShape(status, image, matrix, flags);
    return 1;
  }

  LoadedImage loaded;
  if (!LoadImageSource(loaded, image, context->GetPageCache())) return 1;
  const int drawFlags = ShrinksImage(*loaded.source, matrix) ? kStretchSmooth : flags;
  if (loaded.source->IsMaskType())
    DrawBitmap(status, loaded.source, status->GetFillArgb(image), 255, matrix, drawFlags);
  else
    DrawBitmap(status, loaded.source, 0, FillAlphaByte(status, image), matrix, drawFlags);
  ReleaseImageSource(loaded);
  return 1;
}

int32_t RenderImageGroup(RenderStatus* status, const InlineImageGroup* group) {
  Bitmap* bitmap = group->GetBitmap();
  if (!bitmap) return 1;
  uint32_t argb = 0;
  int alpha = 255;
  if (bitmap->IsMaskType())
    argb = status->GetFillArgb(group);
  else
    alpha = FillAlphaByte(status, group);
  for (int32_t i = 0; i < group->CountPlacements(); ++i) {
    Matrix matrix = group->GetPlacement(i);
    matrix.Concat(status->GetMatrix());
    DrawBitmap(status, bitmap, argb, alpha, matrix, kStretchNearest);
  }
  return 1;
}

}  // namespace vz
