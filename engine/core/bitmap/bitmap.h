#ifndef VZ_ENGINE_CORE_BITMAP_BITMAP_H
#define VZ_ENGINE_CORE_BITMAP_BITMAP_H

// The engine's pixel container. Rows are stored top row first, each starting on a
// 4-byte boundary; 1-bit rows hold pixel x in bit 7 - (x mod 8) of byte x / 8.
// Pixels of 24- and 32-bit formats are stored B, G, R (, A or spare).

#include <cstdint>

#include "engine/core/geometry/rect.h"

namespace vz {

class Bitmap;
class Matrix;

// ---------------------------------------------------------------------------
// Device colours: 0xAARRGGBB, not premultiplied.

inline void ArgbDecode(uint32_t argb, int& a, int& r, int& g, int& b) {
  a = static_cast<int>(argb >> 24);
  r = static_cast<int>((argb >> 16) & 0xFF);
  g = static_cast<int>((argb >> 8) & 0xFF);
  b = static_cast<int>(argb & 0xFF);
}

// colour is the graphics state's packed form 0x00BBGGRR (red in the low byte).
inline uint32_t ArgbEncode(int alpha, uint32_t colour) {
  return (static_cast<uint32_t>(alpha & 0xFF) << 24) | ((colour & 0xFF) << 16) |
         (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

inline uint32_t ArgbMake(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
         (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// ---------------------------------------------------------------------------
// Formats: code = type * 256 + bits per pixel.

enum class BitmapType : int32_t { Plain = 0, Mask = 1, Alpha = 2 };

enum class BitmapFormat : int32_t {
  Invalid = 0,
  OneBpp = 0x001,
  EightBpp = 0x008,
  Rgb = 0x018,
  Rgb32 = 0x020,
  Mask1 = 0x101,
  Mask8 = 0x108,
  Argb = 0x220,
};

inline BitmapFormat MakeBitmapFormat(BitmapType type, int bpp) {
  return static_cast<BitmapFormat>(static_cast<int32_t>(type) * 256 + bpp);
}
inline int BitmapFormatBpp(BitmapFormat format) { return static_cast<int32_t>(format) & 0xFF; }
inline BitmapType BitmapFormatType(BitmapFormat format) {
  return static_cast<BitmapType>((static_cast<int32_t>(format) >> 8) & 0xFF);
}
// One of the seven codes above.
bool IsKnownBitmapFormat(BitmapFormat format);

// Bytes per row for a width at a bit depth, rounded up to 4 bytes; -1 when the
// width is negative or the pitch does not fit an int32.
int64_t ComputeBitmapPitch(int64_t width, int bpp);

// The sRGB transfer function (IEC 61966-2-1) as 8-bit tables, rounded to nearest.
extern const uint8_t SrgbToLinearTable[256];
extern const uint8_t LinearToSrgbTable[256];

// How StretchTo and TransformTo resample.
enum StretchFlags : int {
  kStretchSmooth = 0,   // two passes, every source pixel weighted by its coverage
  kStretchNearest = 1,  // nearest neighbour, one source row per result row
};

// ---------------------------------------------------------------------------
// The read side shared by Bitmap and the image decoder: rows on demand.

class BitmapSource {
 public:
  BitmapSource() = default;
  BitmapSource(const BitmapSource&) = delete;
  BitmapSource& operator=(const BitmapSource&) = delete;
  virtual ~BitmapSource();

  // The first row, or null when the source holds no pixel buffer.
  virtual uint8_t* GetBuffer();
  virtual uint8_t* GetScanline(int row) = 0;
  // Fills one destination row of clipWidth pixels: pixel i takes source pixel
  // (clipLeft + i) * width / destWidth and goes to clipWidth - 1 - i when flipX.
  virtual void DownSampleScanline(int row, uint8_t* dest, int destBpp, int destWidth,
                                  bool flipX, int clipLeft, int clipWidth) = 0;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetBPP() const { return bpp_; }
  BitmapType GetType() const { return type_; }
  int GetPitch() const { return pitch_; }
  BitmapFormat GetFormat() const { return MakeBitmapFormat(type_, bpp_); }
  bool IsMaskType() const { return type_ == BitmapType::Mask; }
  bool IsAlphaType() const { return type_ == BitmapType::Alpha; }

  // Palette: 2 entries for 1-bit, 256 for 8-bit sources; null means the default.
  uint32_t* GetPalette() const { return palette_; }
  int GetPaletteSize() const;
  // Entry of the palette, or of the default palette when there is none.
  uint32_t GetPaletteArgb(int index) const;
  void BuildPalette();
  void SetPaletteEntry(int index, uint32_t argb);
  int FindPaletteIndex(uint32_t argb) const;
  // Copies GetPaletteSize() entries; null frees the palette.
  void CopyPalette(const uint32_t* entries);
  // The palette (or the default one) with every alpha byte replaced: 2 entries
  // for 1-bit sources, 256 otherwise.
  void GetPaletteWithAlpha(uint32_t* out, int alpha) const;

  // New bitmaps owned by the caller, or null (empty clip, allocation failure,
  // unsupported format).
  Bitmap* Clone(const IntRect* clip = nullptr);
  Bitmap* CloneAlphaMask(const IntRect* clip = nullptr);
  Bitmap* FlipImage(bool flipX, bool flipY);
  Bitmap* CloneConvert(BitmapFormat format, const IntRect* clip = nullptr);
  Bitmap* SwapXY(bool flipX, bool flipY, const IntRect* clip = nullptr);
  // flags: a StretchFlags value. A negative width or height mirrors.
  Bitmap* StretchTo(int width, int height, int flags, const IntRect* clip = nullptr);
  // Maps the unit square through the matrix onto device pixels; left and top
  // receive the device position of the result.
  Bitmap* TransformTo(const Matrix& matrix, int& left, int& top, int flags,
                      const IntRect* clip = nullptr);

 protected:
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t bpp_ = 0;
  BitmapType type_ = BitmapType::Plain;
  int32_t pitch_ = 0;
  uint32_t* palette_ = nullptr;

  void FreePalette();
  bool AllocatePalette();
};

// ---------------------------------------------------------------------------

class Bitmap : public BitmapSource {
 public:
  Bitmap() = default;
  ~Bitmap() override;

  // Sets the geometry and the buffer: with a buffer the memory is the caller's
  // (never freed here), else height * pitch + 4 bytes are allocated. A pitch of 0
  // is computed. Fails (false, the bitmap left empty) on a negative size, an
  // unknown format, a pitch shorter than a row, a size beyond the int32 range or
  // an allocation failure. Any earlier buffer and palette are released first.
  bool Create(int width, int height, BitmapFormat format, uint8_t* buffer = nullptr,
              int pitch = 0);
  // Takes the other's buffer, palette and geometry; the other keeps its geometry.
  void TakeOver(Bitmap* other);

  uint8_t* GetBuffer() override { return buffer_; }
  // Row pointer without a range check; null when there is no buffer.
  uint8_t* GetScanline(int row) override {
    return buffer_ ? buffer_ + static_cast<int64_t>(row) * pitch_ : nullptr;
  }
  void DownSampleScanline(int row, uint8_t* dest, int destBpp, int destWidth, bool flipX,
                          int clipLeft, int clipWidth) override;
  bool IsExternal() const { return external_ != 0; }

  void Clear(uint32_t argb);
  void SetPixel(int x, int y, uint32_t argb);
  // Clips a transfer in place; true when something is left. clipBox is the
  // box of the caller's clip region (right and bottom exclusive), or null.
  bool GetOverlapRect(int& destLeft, int& destTop, int& width, int& height, BitmapSource* source,
                      int& srcLeft, int& srcTop, const IntRect* clipBox) const;
  // Copies a rectangle, converting when the formats differ; false when nothing
  // was copied (empty overlap or an unsupported pair).
  bool TransferBitmap(int destLeft, int destTop, int width, int height, BitmapSource* source,
                      int srcLeft, int srcTop);
  bool MultiplyAlpha(int alpha);
  bool MultiplyAlphaByMask(BitmapSource* mask);
  // Channels: 1 red, 2 green, 3 blue, 4 alpha.
  bool LoadChannel(int destChannel, BitmapSource* source, int srcChannel);
  void ApplyGamma(bool encode);
  // In place; false (bitmap unchanged) for an unsupported pair or no memory.
  bool ConvertFormat(BitmapFormat format);

 private:
  uint8_t* buffer_ = nullptr;
  int32_t external_ = 0;

  void FreeBuffer();
  void Reset();
};

}  // namespace vz

#endif
