#ifndef VZ_ENGINE_RENDER_RENDER_DEVICE_H
#define VZ_ENGINE_RENDER_RENDER_DEVICE_H

// What every rendering step draws on: a RenderDevice over a pluggable
// DeviceDriver. The device caches the driver's size, depth, capabilities and
// clip box, and adds what is the same for every back end: axis-aligned
// rectangles snapped to whole pixels and filled as rectangles, read-back
// compositing for what the back end cannot do, and transfers clipped first.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/blend_mode.h"

namespace vz {

class GraphState;
class PathData;

// Questions for DeviceDriver::GetCaps; a driver answers 0 for what it does not know.
enum DeviceCapId : int32_t {
  kCapDeviceClass = 1,
  kCapWidth = 2,
  kCapHeight = 3,
  kCapBitsPerPixel = 4,
  kCapPhysicalWidth = 5,   // millimetres
  kCapPhysicalHeight = 6,  // millimetres
  kCapRenderCaps = 7,
};

enum DeviceClass : int32_t { kDeviceDisplay = 1, kDevicePrinter = 2 };

// RenderCaps bits.
enum RenderCapBits : uint32_t {
  kRenderCapGetBits = 0x1,         // pixels can be read back
  kRenderCapAlphaPath = 0x10,      // translucent paths are drawn correctly
  kRenderCapAlphaImage = 0x20,     // bitmaps with alpha are composited
  kRenderCapAlphaOutput = 0x40,    // the device stores ARGB pixels
  kRenderCapBlendModes = 0x80,     // blend modes other than Normal
  kRenderCapTextClip = 0x100,      // clipping by text outlines
};

// Fill modes of paths and path clips: bits 0-1 the rule (0 no fill), bit 2
// full cover (every touched pixel of an Argb target counts as covered), bit 3
// no rectangle snapping (glyph outlines such as a large 'I' keep their
// anti-aliased edges instead of growing to whole pixels).
enum FillModeBits : int32_t {
  kFillNone = 0,
  kFillEvenOdd = 1,
  kFillNonZero = 2,
  kFillRuleMask = 3,
  kFillFullCover = 4,
  kFillNoRectSnap = 8,
};

// A saved clip of a driver.
using ClipHandle = void*;

class DeviceDriver {
 public:
  DeviceDriver() = default;
  DeviceDriver(const DeviceDriver&) = delete;
  DeviceDriver& operator=(const DeviceDriver&) = delete;
  virtual ~DeviceDriver();

  virtual int GetCaps(int capId) const = 0;
  // Push and pop the clip.
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  virtual bool SetClipPathFill(const PathData& path, const Matrix* matrix, int fillMode) = 0;
  virtual bool SetClipPathStroke(const PathData& path, const Matrix* matrix,
                                 const GraphState& style);
  // Colours are 0xAARRGGBB; 0 paints nothing.
  virtual bool DrawPath(const PathData& path, const Matrix* matrix, const GraphState* style,
                        uint32_t fillArgb, uint32_t strokeArgb, int fillMode) = 0;
  virtual bool SetPixel(int x, int y, uint32_t argb);
  virtual bool FillRect(const IntRect& rect, uint32_t argb);
  virtual ClipHandle SaveClip() = 0;
  virtual bool RestoreClip(ClipHandle clip) = 0;
  // False when the driver keeps no clip box.
  virtual bool GetClipBox(IntRect& box) = 0;
  virtual bool FreeClip(ClipHandle clip) = 0;
  // Copies the device rectangle of the bitmap's size at (left, top) into it.
  virtual bool GetDIBits(Bitmap* bitmap, int left, int top);
  // The source rectangle of the bitmap at (left, top); a mask bitmap is painted
  // in argb.
  virtual bool SetDIBits(BitmapSource* bitmap, uint32_t argb, const IntRect& srcRect, int left,
                         int top, BlendMode blendMode) = 0;
  // The bitmap stretched to width x height at (left, top) (negative sizes
  // mirror), only the part inside clip.
  virtual bool StretchDIBits(BitmapSource* bitmap, uint32_t argb, int left, int top, int width,
                             int height, const IntRect& clip, int flags) = 0;
};

class RenderDevice {
 public:
  RenderDevice() = default;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;
  virtual ~RenderDevice();

  // Takes the driver over and reads its information.
  void SetDeviceDriver(DeviceDriver* driver);
  DeviceDriver* GetDeviceDriver() const { return driver_; }
  void InitDeviceInfo();
  void UpdateClipBox();

  Bitmap* GetBitmap() const { return bitmap_; }
  void SetBitmap(Bitmap* bitmap) { bitmap_ = bitmap; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBPP() const { return bpp_; }
  uint32_t GetRenderCaps() const { return caps_; }
  int GetDeviceClass() const { return deviceClass_; }
  const IntRect& GetClipBox() const { return clipBox_; }
  // The driver's answer, not cached.
  int GetCaps(int capId) const;
  // Argb when the device stores ARGB, else Rgb.
  bool CreateCompatibleBitmap(Bitmap* bitmap, int width, int height) const;

  void SaveState();
  void RestoreState();
  bool SetClipPathFill(const PathData& path, const Matrix* matrix, int fillMode);
  bool SetClipPathStroke(const PathData& path, const Matrix* matrix, const GraphState& style);
  bool SetClipRect(const IntRect& rect);
  ClipHandle SaveClip();
  bool RestoreClip(ClipHandle clip);
  void FreeClip(ClipHandle clip);

  bool DrawPath(const PathData& path, const Matrix* matrix, const GraphState* style,
                uint32_t fillArgb, uint32_t strokeArgb, int fillMode);
  bool FillRect(const IntRect& rect, uint32_t argb);
  bool GetDIBits(Bitmap* bitmap, int left, int top);
  bool SetDIBits(BitmapSource* bitmap, int left, int top, BlendMode blendMode);
  bool StretchDIBits(BitmapSource* bitmap, int left, int top, int width, int height, int flags);
  bool SetBitMask(BitmapSource* mask, int left, int top, uint32_t argb);
  bool StretchBitMask(BitmapSource* mask, int left, int top, int width, int height, uint32_t argb,
                      int flags);

 protected:
  Bitmap* bitmap_ = nullptr;

 private:
  // The pixel rectangle of a snapped axis-aligned rectangle fill; false when
  // the path is no such rectangle.
  bool SnapRectangle(const PathData& path, const Matrix* matrix, IntRect& pixels) const;
  // A new bitmap of the area's size (Rgb32, or the device's compatible format)
  // holding the device pixels there; null without memory.
  Bitmap* ReadBack(const IntRect& area, bool rgb32) const;
  // Puts it back at the area's corner.
  bool WriteBack(Bitmap* back, const IntRect& area);
  bool DrawThroughReadBack(const PathData& path, const Matrix* matrix, const GraphState* style,
                           uint32_t fillArgb, uint32_t strokeArgb, int fillMode);

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t bpp_ = 0;
  uint32_t caps_ = 0;
  int32_t deviceClass_ = 0;
  IntRect clipBox_;
  DeviceDriver* driver_ = nullptr;
};

}  // namespace vz

#endif
