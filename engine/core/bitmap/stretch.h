#ifndef VZ_ENGINE_CORE_BITMAP_STRETCH_H
#define VZ_ENGINE_CORE_BITMAP_STRETCH_H

// Resampling of bitmap sources: a two-pass area-average / linear stretcher with
// 16.16 integer weights, and a nearest-neighbour row path.

#include <cstdint>

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/rect.h"

namespace vz {

// Per destination pixel of a range: the first and last source pixel and one
// 16.16 weight per source pixel in between. The weights of an entry add up to
// exactly 65536 (or the entry is empty).
class WeightTable {
 public:
  WeightTable() = default;
  ~WeightTable();
  WeightTable(const WeightTable&) = delete;
  WeightTable& operator=(const WeightTable&) = delete;

  // A negative destination length mirrors. Weights are only given for source
  // pixels in [srcFirst, srcEnd). False on bad arguments or no memory.
  bool Calc(int destLength, int destFirst, int destEnd, int srcLength, int srcFirst, int srcEnd);

  int GetDestFirst() const { return destFirst_; }
  int GetDestEnd() const { return destEnd_; }
  // Room for weights in one entry: ceil(|scale|) + 1.
  int GetRoom() const { return room_; }
  // The entry of destination pixel x (destFirst <= x < destEnd). An empty entry
  // has last < first.
  int GetFirst(int x) const { return Entry(x)[0]; }
  int GetLast(int x) const { return Entry(x)[1]; }
  const int32_t* GetWeights(int x) const { return Entry(x) + 2; }

 private:
  const int32_t* Entry(int x) const {
    return data_ + static_cast<int64_t>(x - destFirst_) * entryInts_;
  }

  int destFirst_ = 0;
  int destEnd_ = 0;
  int room_ = 0;
  int entryInts_ = 0;
  int32_t* data_ = nullptr;
};

// The format StretchTo produces from a source: Mask1 -> Mask8, OneBpp ->
// EightBpp, EightBpp with a palette -> Rgb; others stay.
BitmapFormat GetStretchFormat(const BitmapSource* source);

// Fills dest (created in GetStretchFormat(source), clip-sized) with the clip's
// part of the source stretched to width x height: by the row path when flags is
// non-zero, else two-pass. clip must lie inside (0, 0, |width|, |height|).
bool StretchBitmap(Bitmap* dest, int width, int height, const IntRect& clip,
                   BitmapSource* source, int flags);
// Nearest neighbour, one DownSampleScanline per destination row.
bool StretchBitmapByRows(Bitmap* dest, int width, int height, const IntRect& clip,
                         BitmapSource* source);

// Above this many bytes (source size in the result's pixel format) StretchTo
// takes the row path unless asked otherwise.
constexpr int64_t kStretchTwoPassLimit = 3000000;

}  // namespace vz

#endif
