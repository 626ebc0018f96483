#ifndef VZ_ENGINE_RENDER_AGG_DRIVER_H
#define VZ_ENGINE_RENDER_AGG_DRIVER_H

// The software device driver: fills and strokes paths with the anti-aliased
// scanline rasteriser into a bitmap, clips by rectangles and coverage masks,
// and composites bitmaps and masks.

#include "engine/core/container/ptr_array.h"
#include "engine/render/clip_region.h"
#include "engine/render/render_device.h"

namespace vz {

class AggDriver : public DeviceDriver {
 public:
  // Draws into target, which must outlive the driver.
  explicit AggDriver(Bitmap* target);
  ~AggDriver() override;

  int GetCaps(int capId) const override;
  void SaveState() override;
  void RestoreState() override;
  bool SetClipPathFill(const PathData& path, const Matrix* matrix, int fillMode) override;
  // The area the stroke covers, anti-aliased (patterns paint strokes through it).
  bool SetClipPathStroke(const PathData& path, const Matrix* matrix,
                         const GraphState& style) override;
  bool DrawPath(const PathData& path, const Matrix* matrix, const GraphState* style,
                uint32_t fillArgb, uint32_t strokeArgb, int fillMode) override;
  bool SetPixel(int x, int y, uint32_t argb) override;
  bool FillRect(const IntRect& rect, uint32_t argb) override;
  ClipHandle SaveClip() override;
  bool RestoreClip(ClipHandle clip) override;
  bool GetClipBox(IntRect& box) override;
  bool FreeClip(ClipHandle clip) override;
  bool GetDIBits(Bitmap* bitmap, int left, int top) override;
  bool SetDIBits(BitmapSource* bitmap, uint32_t argb, const IntRect& srcRect, int left, int top,
                 BlendMode blendMode) override;
  bool StretchDIBits(BitmapSource* bitmap, uint32_t argb, int left, int top, int width,
                     int height, const IntRect& clip, int flags) override;

  // The current clip; null means the whole bitmap.
  const ClipRegion* GetClipRegion() const { return clip_; }

 private:
  // Intersects the clip with the coverage that rasterize(box, sink) gives
  // inside the clip box.
  template <typename Rasterize>
  bool IntersectClipCoverage(Rasterize rasterize);

  IntRect GetBox() const;

  Bitmap* target_;
  ClipRegion* clip_ = nullptr;
  TypedPtrArray<ClipRegion> saved_;
};

}  // namespace vz

#endif
