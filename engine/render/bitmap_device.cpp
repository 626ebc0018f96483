/*
 * Ties a bitmap to a render device through a new AggDriver. Create relies on Attach, which marks
 * the bitmap as borrowed, and claims ownership only afterwards; if either fails, the earlier
 * bitmap and driver stay in place.
 */
#include "engine/render/bitmap_device.h"

#include "engine/core/base/memory.h"
#include "engine/render/agg_driver.h"

namespace vz {

BitmapDevice::~BitmapDevice() {
  // The driver goes first: it may still refer to the bitmap.
  SetDeviceDriver(nullptr);
  if (ownsBitmap_) Delete(bitmap_);
}

bool BitmapDevice::Attach(Bitmap* bitmap) {
  if (!bitmap) return false;
  AggDriver* driver = New<AggDriver>(bitmap);
  if (!driver) return false;
  SetDeviceDriver(driver);
  // Attaching the bitmap already owned must not delete it; ownership passes to the caller.
  if (ownsBitmap_ && bitmap_ != bitmap) Delete(bitmap_);
  ownsBitmap_ = false;
  bitmap_ = bitmap;
  return true;
}

bool BitmapDevice::Create(int width, int height, BitmapFormat format) {
  Bitmap* bitmap = New<Bitmap>();
  if (!bitmap) return false;
  if (!bitmap->Create(width, height, format) || !Attach(bitmap)) {
    Delete(bitmap);
    return false;
  }
  ownsBitmap_ = true;
  return true;
}

}  // namespace vz
