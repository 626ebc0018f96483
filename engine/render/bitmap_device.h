#ifndef VZ_ENGINE_RENDER_BITMAP_DEVICE_H
#define VZ_ENGINE_RENDER_BITMAP_DEVICE_H

// The render device over a bitmap, drawn by the software driver.

#include "engine/core/bitmap/bitmap.h"
#include "engine/render/render_device.h"

namespace vz {

class BitmapDevice : public RenderDevice {
 public:
  BitmapDevice() = default;
  ~BitmapDevice() override;

  // Draws into the bitmap, which stays the caller's. False without memory.
  bool Attach(Bitmap* bitmap);
  // Draws into a new bitmap of its own; its pixels are undefined until the
  // caller clears them. False when it cannot be made.
  bool Create(int width, int height, BitmapFormat format);

 private:
  bool ownsBitmap_ = false;
};

}  // namespace vz

#endif
