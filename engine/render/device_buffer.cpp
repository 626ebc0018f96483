/*
 * Sets up a reduced bitmap for a device rectangle, with the matrix that maps device pixels into
 * it, and later copies the result back. Init must succeed before OutputToDevice has anything to
 * show, and the device must live until then, as only its pointer is kept.
 */
#include "engine/render/device_buffer.h"

#include "engine/core/base/memory.h"
#include "engine/render/render_device.h"

namespace vz {

DeviceBuffer::~DeviceBuffer() { Delete(bitmap_); }

bool DeviceBuffer::Init(RenderContext* context, RenderDevice* device, const IntRect& rect,
                        const PageObject* object, int32_t maxDpi) {
  device_ = device;
  context_ = context;
  rect_ = rect;
  object_ = object;
  matrix_.Set(1, 0, 0, 1, static_cast<float>(-rect.left), static_cast<float>(-rect.top));
  const int widthMm = device->GetCaps(kCapPhysicalWidth);
  const int heightMm = device->GetCaps(kCapPhysicalHeight);
  if (widthMm != 0 && heightMm != 0 && maxDpi != 0) {
    // Pixels times 25.4 over millimetres, in whole numbers: 2480 pixels on 210 mm give 299. With a
    // maximum of 150 the scale is about 0.5, and the halving below makes it about 0.25.
    const int64_t dpiX = static_cast<int64_t>(device->GetWidth()) * 254 / (widthMm * 10);
    const int64_t dpiY = static_cast<int64_t>(device->GetHeight()) * 254 / (heightMm * 10);
    const float scaleX = dpiX > maxDpi ? static_cast<float>(maxDpi) / dpiX : 1;
    const float scaleY = dpiY > maxDpi ? static_cast<float>(maxDpi) / dpiY : 1;
    matrix_.Scale(scaleX, scaleY);
  }
  matrix_.Scale(0.5f, 0.5f);
  FloatRect area = FloatRect::FromIntRect(rect);
  area.Transform(matrix_);
  const IntRect size = area.GetOuterRect();
  Delete(bitmap_);
  bitmap_ = New<Bitmap>();
  if (!bitmap_) return false;
  if (!bitmap_->Create(static_cast<int>(size.Width()), static_cast<int>(size.Height()),
                       BitmapFormat::Argb)) {
    // The pointer is cleared so that the destructor does not delete the bitmap again and
    // OutputToDevice finds nothing to draw.
    Delete(bitmap_);
    bitmap_ = nullptr;
    return false;
  }
  return true;
}

void DeviceBuffer::OutputToDevice() {
  if (!bitmap_ || !(device_->GetRenderCaps() & kRenderCapGetBits)) return;
  if (matrix_.a == 1 && matrix_.d == 1) {
    device_->SetDIBits(bitmap_, rect_.left, rect_.top, kBlendNormal);
    return;
  }
  device_->StretchDIBits(bitmap_, rect_.left, rect_.top, static_cast<int>(rect_.Width()),
                         static_cast<int>(rect_.Height()), 0);
}

}  // namespace vz
