#ifndef VZ_ENGINE_RENDER_DEVICE_BUFFER_H
#define VZ_ENGINE_RENDER_DEVICE_BUFFER_H

// A reduced-resolution offscreen for one rectangle of a device: shadings are
// drawn into it and it is then stretched onto the device. The buffer has half
// the device resolution (after capping at a maximum DPI on devices that know
// their physical size).

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"

namespace vz {

class PageObject;
class RenderContext;
class RenderDevice;

class DeviceBuffer {
 public:
  DeviceBuffer() = default;
  ~DeviceBuffer();
  DeviceBuffer(const DeviceBuffer&) = delete;
  DeviceBuffer& operator=(const DeviceBuffer&) = delete;

  // False when the buffer bitmap cannot be made.
  bool Init(RenderContext* context, RenderDevice* device, const IntRect& rect,
            const PageObject* object, int32_t maxDpi);
  // Puts the buffer onto the device rectangle (devices that can read back only).
  void OutputToDevice();

  Bitmap* GetBitmap() const { return bitmap_; }
  // From device pixels to buffer pixels.
  const Matrix& GetMatrix() const { return matrix_; }

 private:
  RenderDevice* device_ = nullptr;
  RenderContext* context_ = nullptr;
  IntRect rect_;
  const PageObject* object_ = nullptr;
  Bitmap* bitmap_ = nullptr;
  Matrix matrix_;
};

}  // namespace vz

#endif
