/*
 * Resamples a bitmap source to a new size, mirrored when a length is negative, and produces just
 * the clipped window of the result. BitmapSource::StretchTo resolves the clip, picks format and
 * path, allocates the result and calls StretchBitmap, which runs ImageStretcher or the row path.
 * ImageStretcher builds one WeightTable per axis, stretches the needed source rows sideways into a
 * byte buffer, then blends those rows into the destination. The tables are indexed by position in
 * the whole stretched image, while destination rows and columns start at the clip's corner, so
 * lookups add clip_.left or clip_.top.
 */
#include "engine/core/bitmap/stretch.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/pixel_util.h"

namespace vz {

namespace {

constexpr int64_t kMaxTableBytes = INT32_MAX;
constexpr int64_t kMaxWorkBytes = INT32_MAX;

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// floor/ceil of a double known to be finite, saturated to a wide integer range.
int64_t Floor64(double v) {
  // Casting a double outside the int64_t range is undefined, so large values saturate first.
  // Halving the limits leaves room to negate the result, as Ceil64 does.
  v = std::floor(v);
  if (v < -4e18) return INT64_MIN / 2;
  if (v > 4e18) return INT64_MAX / 2;
  return static_cast<int64_t>(v);
}
int64_t Ceil64(double v) { return -Floor64(-v); }

}  // namespace

// ---------------------------------------------------------------------------
// WeightTable

WeightTable::~WeightTable() { MemFree(data_); }

bool WeightTable::Calc(int destLength, int destFirst, int destEnd, int srcLength, int srcFirst,
                       int srcEnd) {
  // A table can be calculated again, so the old entries go first. Every failure below then leaves
  // no data and a zero range instead of a mix of old and new.
  MemFree(data_);
  data_ = nullptr;
  destFirst_ = destEnd_ = room_ = entryInts_ = 0;
  if (destLength == 0 || destLength == INT_MIN || srcLength <= 0) return false;
  const int64_t absDest = destLength < 0 ? -static_cast<int64_t>(destLength) : destLength;
  if (destFirst < 0 || destFirst > destEnd || destEnd > absDest) return false;
  if (srcFirst < 0) srcFirst = 0;
  if (srcEnd > srcLength) srcEnd = srcLength;

  // Source pixels per destination pixel, negative when mirrored. With 4 source pixels and
  // destLength -2, scale is -2 and base 4, so pixel 0 covers 4 down to 2 and pixel 1 covers 2 down
  // to 0.
  const double scale = static_cast<double>(srcLength) / destLength;
  const double absScale = std::fabs(scale);
  const double base = destLength < 0 ? srcLength : 0;
  // An interval of absScale source pixels that starts inside a pixel can touch one more than its
  // rounded-up length: 2.5 pixels from 0.75 to 3.25 touch four. When enlarging this gives 2, which
  // is what the linear case needs. The two extra ints of an entry hold first and last.
  const int64_t room = static_cast<int64_t>(std::ceil(absScale)) + 1;
  const int64_t entryInts = room + 2;
  const int64_t count = static_cast<int64_t>(destEnd) - destFirst;
  // count is at most |destLength| and entryInts below |scale| + 4, so their product is below
  // srcLength + 4 * |destLength| and cannot overflow 64 bits before the limit is tested.
  if (entryInts > INT32_MAX || count * entryInts * 4 > kMaxTableBytes) return false;
  if (count > 0) {
    data_ = static_cast<int32_t*>(
        MemAllocArray(static_cast<size_t>(count * entryInts), sizeof(int32_t)));
    if (!data_) return false;
  }
  destFirst_ = destFirst;
  destEnd_ = destEnd;
  room_ = static_cast<int>(room);
  entryInts_ = static_cast<int>(entryInts);

  for (int x = destFirst; x < destEnd; ++x) {
    int32_t* entry = data_ + static_cast<int64_t>(x - destFirst) * entryInts;
    int32_t* weights = entry + 2;
    if (srcFirst >= srcEnd) {
      entry[0] = 0;
      entry[1] = -1;
      continue;
    }
    if (absScale < 1) {
      // Linear interpolation between the two nearest source pixel centres.
      const double t = (x + 0.5) * scale + base;
      // Going from 2 to 4 pixels, x = 1 gives t = 0.75, so pixels 0 and 1 share it with w = 0.25 *
      // 65536 = 16384 against 49152. At x = 0, t is 0.25 and both bounds become pixel 0, which
      // then takes the full weight.
      const int64_t first = Clamp64(Floor64(t - 0.5), srcFirst, srcEnd - 1);
      const int64_t last = Clamp64(Floor64(t + 0.5), srcFirst, srcEnd - 1);
      entry[0] = static_cast<int32_t>(first);
      if (first >= last) {
        entry[1] = static_cast<int32_t>(first);
        weights[0] = 65536;
        continue;
      }
      entry[1] = static_cast<int32_t>(first + 1);
      const int64_t w = Clamp64(std::llround((t - first - 0.5) * 65536), 0, 65536);
      weights[0] = static_cast<int32_t>(65536 - w);
      weights[1] = static_cast<int32_t>(w);
      continue;
    }
    // Area average over the source interval the destination pixel covers.
    double lo = x * scale + base;
    double hi = (x + 1) * scale + base;
    if (lo > hi) {
      const double t = lo;
      lo = hi;
      hi = t;
    }
    // The clamps let first reach srcEnd and last reach srcFirst - 1, so an interval wholly outside
    // the allowed source range comes out with last < first. Ceil64(hi) can name a pixel past the
    // interval, such as 2 for the interval 0 to 2; the loop below drops it because its overlap is
    // zero.
    int64_t first = Clamp64(Floor64(lo), srcFirst, srcEnd);
    int64_t last = Clamp64(Ceil64(hi), static_cast<int64_t>(srcFirst) - 1, srcEnd - 1);
    // Maps source pixel s back to destination coordinates and measures how much of pixel x it
    // covers, from 0 to 1. At scale 2.5, source pixel 2 spans 0.8 to 1.2 and covers 0.2 of
    // destination pixel 0.
    auto overlap = [&](int64_t s) {
      double e0 = (s - base) / scale;
      double e1 = (s + 1 - base) / scale;
      if (e0 > e1) {
        const double t = e0;
        e0 = e1;
        e1 = t;
      }
      const double from = e0 > x ? e0 : x;
      const double to = e1 < x + 1 ? e1 : x + 1;
      return to > from ? to - from : 0.0;
    };
    while (last >= first && overlap(last) <= 0) --last;
    // Rounding can widen the interval by a pixel; the table never holds more
    // than its room.
    while (last - first + 1 > room && overlap(first) <= 0) ++first;
    // Hard stop for the writes to weights below, which have room for this many values and no more.
    // Dividing by total later spreads the lost share over the pixels that remain.
    if (last - first + 1 > room) last = first + room - 1;
    double total = 0;
    for (int64_t s = first; s <= last; ++s) total += overlap(s);
    entry[0] = static_cast<int32_t>(first);
    if (last < first || total <= 0) {
      entry[1] = static_cast<int32_t>(first - 1);
      continue;
    }
    entry[1] = static_cast<int32_t>(last);
    // Cumulative rounding: the weights add up to exactly 65536, so a uniform
    // source stays uniform.
    double sum = 0;
    int64_t previous = 0;
    // Scale 2.5 at x = 0 has overlaps 0.4, 0.4 and 0.2. The running totals round to 26214, 52429
    // and 65536, giving the weights 26214, 26215 and 13107. The running total never falls, so no
    // weight is negative.
    for (int64_t s = first; s <= last; ++s) {
      sum += overlap(s);
      const int64_t current = s == last ? 65536 : Clamp64(std::llround(sum / total * 65536), 0, 65536);
      weights[s - first] = static_cast<int32_t>(current - previous);
      previous = current;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------

BitmapFormat GetStretchFormat(const BitmapSource* source) {
  // Averaging makes values between the inputs, so 1-bit pixels need a byte each. Palette indexes
  // cannot be averaged, so 8-bit sources with a palette widen to Rgb; StretchTo turns a OneBpp
  // palette into a ramp instead.
  const BitmapFormat format = source->GetFormat();
  if (format == BitmapFormat::Mask1) return BitmapFormat::Mask8;
  if (format == BitmapFormat::OneBpp) return BitmapFormat::EightBpp;
  if (format == BitmapFormat::EightBpp) {
    return source->GetPalette() ? BitmapFormat::Rgb : BitmapFormat::EightBpp;
  }
  return format;
}

namespace {

// Two-pass stretcher: rows of the source are stretched horizontally into an
// intermediate buffer, which is then stretched vertically into the result.
class ImageStretcher {
 public:
  ImageStretcher(Bitmap* dest, BitmapSource* source, int destWidth, int destHeight,
                 const IntRect& clip)
      : dest_(dest), source_(source), destWidth_(destWidth), destHeight_(destHeight),
        clip_(clip) {}
  // Also runs after a SetUp that failed between the two allocations, which works because the
  // pointers start as null. dest_ and source_ are borrowed and stay with the caller.
  ~ImageStretcher() {
    MemFree(inter_);
    MemFree(acc32_);
  }
  ImageStretcher(const ImageStretcher&) = delete;
  ImageStretcher& operator=(const ImageStretcher&) = delete;

  bool Run() {
    // SetUp has to come first: it chooses the pixel kind, fills both tables and finds the row
    // range. It can succeed without allocating the buffers, so the range is tested before either
    // pass runs.
    if (!SetUp()) return false;
    if (rowFirst_ > rowLast_) {
      // No source pixel reaches the clip.
      for (int y = 0; y < clipHeight_; ++y) {
        memset(dest_->GetScanline(y), 0, static_cast<size_t>(clipWidth_) * destBytes_);
      }
      return true;
    }
    HorizontalPass();
    VerticalPass();
    return true;
  }

 private:
  // How source pixels become intermediate ones.
  enum class PixelKind {
    BitsToBytes,    // 1-bit pixels to coverage bytes
    Bytes,          // 8-bit pixels into an 8-bit result
    PaletteToBgr,   // 8-bit palette indexes to B G R
    Channels,       // B G R, with the spare byte of 32-bit pixels
    AlphaWeighted,  // B G R A, the colours weighted by alpha
  };

  // Chooses how pixels are converted, then sizes the work. The vertical pass writes interBytes_
  // bytes per destination pixel, so that count has to agree with the destination format, which
  // StretchArgumentsValid has checked against the source.
  bool SetUp() {
    const int srcBpp = source_->GetBPP();
    const int destBpp = dest_->GetBPP();
    srcBytes_ = srcBpp / 8;
    destBytes_ = destBpp / 8;
    if (srcBpp == 1) {
      kind_ = PixelKind::BitsToBytes;
      interBytes_ = 1;
    } else if (srcBpp == 8 && destBpp == 8) {
      kind_ = PixelKind::Bytes;
      interBytes_ = 1;
    } else if (srcBpp == 8) {
      kind_ = PixelKind::PaletteToBgr;
      interBytes_ = 3;
    } else if (source_->GetFormat() == BitmapFormat::Argb) {
      kind_ = PixelKind::AlphaWeighted;
      interBytes_ = 4;
    } else if (srcBpp == 24 || srcBpp == 32) {
      kind_ = PixelKind::Channels;
      interBytes_ = srcBytes_;
    } else {
      return false;
    }
    clipWidth_ = static_cast<int>(clip_.Width());
    clipHeight_ = static_cast<int>(clip_.Height());
    if (!hTable_.Calc(destWidth_, clip_.left, clip_.right, source_->GetWidth(), 0,
                      source_->GetWidth()) ||
        !vTable_.Calc(destHeight_, clip_.top, clip_.bottom, source_->GetHeight(), 0,
                      source_->GetHeight())) {
      return false;
    }
    // The source rows that the clip needs.
    rowFirst_ = INT_MAX;
    rowLast_ = INT_MIN;
    for (int y = clip_.top; y < clip_.bottom; ++y) {
      if (vTable_.GetLast(y) < vTable_.GetFirst(y)) continue;
      if (vTable_.GetFirst(y) < rowFirst_) rowFirst_ = vTable_.GetFirst(y);
      if (vTable_.GetLast(y) > rowLast_) rowLast_ = vTable_.GetLast(y);
    }
    if (rowFirst_ > rowLast_) return true;
    interPitch_ = static_cast<int64_t>(clipWidth_) * interBytes_;
    // Reducing 1000 rows to 100 with clip_.top 10 and clip_.bottom 20 needs source rows 100 to
    // 199, so the buffer holds 100 rows.
    const int64_t rows = static_cast<int64_t>(rowLast_) - rowFirst_ + 1;
    // hTable_ has already bounded clipWidth_: its entries take at least 16 bytes each within
    // kMaxTableBytes, so there are fewer than 2^27 columns and this product fits in 64 bits.
    if (rows * interPitch_ > kMaxWorkBytes) return false;
    inter_ = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(rows * interPitch_)));
    if (!inter_) return false;
    acc32_ = static_cast<uint32_t*>(
        MemAllocArray(static_cast<size_t>(clipWidth_) * 4, sizeof(uint32_t)));
    return acc32_ != nullptr;
  }

  void HorizontalPass() {
    uint32_t palette[256];
    if (kind_ == PixelKind::PaletteToBgr) {
      for (int i = 0; i < 256; ++i) palette[i] = source_->GetPaletteArgb(i);
    }
    for (int sy = rowFirst_; sy <= rowLast_; ++sy) {
      uint8_t* out = inter_ + static_cast<int64_t>(sy - rowFirst_) * interPitch_;
      const uint8_t* src = source_->GetScanline(sy);
      if (!src) {
        memset(out, 0, static_cast<size_t>(interPitch_));
        continue;
      }
      for (int i = 0; i < clipWidth_; ++i, out += interBytes_) {
        const int x = clip_.left + i;
        const int first = hTable_.GetFirst(x);
        const int last = hTable_.GetLast(x);
        const int32_t* w = hTable_.GetWeights(x);
        if (last < first) {
          memset(out, 0, static_cast<size_t>(interBytes_));
          continue;
        }
        switch (kind_) {
          case PixelKind::BitsToBytes: {
            uint32_t sum = 0;
            for (int s = first; s <= last; ++s) {
              if (GetRowBit(src, s)) sum += static_cast<uint32_t>(w[s - first]);
            }
            // Full coverage gives 65536 * 255 >> 16 = 255 and half coverage 127; the fraction is
            // dropped.
            out[0] = static_cast<uint8_t>((sum * 255) >> 16);
            break;
          }
          case PixelKind::Bytes: {
            uint32_t sum = 0;
            for (int s = first; s <= last; ++s) sum += static_cast<uint32_t>(w[s - first]) * src[s];
            out[0] = static_cast<uint8_t>(sum >> 16);
            break;
          }
          case PixelKind::PaletteToBgr: {
            uint32_t b = 0, g = 0, r = 0;
            for (int s = first; s <= last; ++s) {
              const uint32_t weight = static_cast<uint32_t>(w[s - first]);
              const uint32_t argb = palette[src[s]];
              b += weight * (argb & 0xFF);
              g += weight * ((argb >> 8) & 0xFF);
              r += weight * ((argb >> 16) & 0xFF);
            }
            out[0] = static_cast<uint8_t>(b >> 16);
            out[1] = static_cast<uint8_t>(g >> 16);
            out[2] = static_cast<uint8_t>(r >> 16);
            break;
          }
          case PixelKind::Channels: {
            uint32_t sums[4] = {0, 0, 0, 0};
            const uint8_t* p = src + static_cast<int64_t>(first) * srcBytes_;
            for (int s = first; s <= last; ++s, p += srcBytes_) {
              const uint32_t weight = static_cast<uint32_t>(w[s - first]);
              for (int k = 0; k < interBytes_; ++k) sums[k] += weight * p[k];
            }
            for (int k = 0; k < interBytes_; ++k) out[k] = static_cast<uint8_t>(sums[k] >> 16);
            break;
          }
          case PixelKind::AlphaWeighted: {  // kept unpremultiplied
            // The weights add up to 65536, so every sum stays below 2^32.
            uint32_t a = 0, b = 0, g = 0, r = 0;
            const uint8_t* p = src + static_cast<int64_t>(first) * 4;
            for (int s = first; s <= last; ++s, p += 4) {
              const uint32_t e = static_cast<uint32_t>(w[s - first]) * p[3];
              a += e;
              b += e * p[0];
              g += e * p[1];
              r += e * p[2];
            }
            // Dividing by the summed alpha keeps transparent pixels from tinting the colour.
            // Opaque red and fully transparent blue at equal weights give a = 32768 * 255, so red
            // is 255, blue 0 and alpha 127.
            if (a) {
              out[0] = static_cast<uint8_t>(b / a);
              out[1] = static_cast<uint8_t>(g / a);
              out[2] = static_cast<uint8_t>(r / a);
            } else {
              out[0] = out[1] = out[2] = 0;
            }
            out[3] = static_cast<uint8_t>(a >> 16);
            break;
          }
        }
      }
    }
  }

  void VerticalPass() {
    const int channels = interBytes_;
    for (int j = 0; j < clipHeight_; ++j) {
      const int y = clip_.top + j;
      const int first = vTable_.GetFirst(y);
      const int last = vTable_.GetLast(y);
      const int32_t* w = vTable_.GetWeights(y);
      uint8_t* out = dest_->GetScanline(j);
      if (last < first) {
        memset(out, 0, static_cast<size_t>(clipWidth_) * destBytes_);
        continue;
      }
      if (kind_ == PixelKind::AlphaWeighted) {
        memset(acc32_, 0, static_cast<size_t>(clipWidth_) * 4 * sizeof(uint32_t));
        for (int s = first; s <= last; ++s) {
          const uint32_t weight = static_cast<uint32_t>(w[s - first]);
          const uint8_t* row = inter_ + static_cast<int64_t>(s - rowFirst_) * interPitch_;
          uint32_t* acc = acc32_;
          for (int i = 0; i < clipWidth_; ++i, row += 4, acc += 4) {
            // The intermediate colours are not multiplied by alpha, so the weighting is repeated
            // here. The largest sum, 65536 * 255 * 255, still fits in 32 bits.
            const uint32_t e = weight * row[3];
            acc[0] += e * row[0];
            acc[1] += e * row[1];
            acc[2] += e * row[2];
            acc[3] += e;
          }
        }
        const uint32_t* acc = acc32_;
        for (int i = 0; i < clipWidth_; ++i, acc += 4, out += 4) {
          const uint32_t a = acc[3];
          if (!a) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
          }
          out[0] = static_cast<uint8_t>(acc[0] / a);
          out[1] = static_cast<uint8_t>(acc[1] / a);
          out[2] = static_cast<uint8_t>(acc[2] / a);
          out[3] = static_cast<uint8_t>(a >> 16);
        }
        continue;
      }
      const int count = clipWidth_ * channels;
      memset(acc32_, 0, static_cast<size_t>(count) * sizeof(uint32_t));
      for (int s = first; s <= last; ++s) {
        const uint32_t weight = static_cast<uint32_t>(w[s - first]);
        const uint8_t* row = inter_ + static_cast<int64_t>(s - rowFirst_) * interPitch_;
        for (int k = 0; k < count; ++k) acc32_[k] += weight * row[k];
      }
      for (int k = 0; k < count; ++k) out[k] = static_cast<uint8_t>(acc32_[k] >> 16);
    }
  }

  Bitmap* dest_;
  BitmapSource* source_;
  int destWidth_;
  int destHeight_;
  IntRect clip_;
  PixelKind kind_ = PixelKind::Bytes;
  int srcBytes_ = 0;
  int destBytes_ = 0;
  int interBytes_ = 0;
  int clipWidth_ = 0;
  int clipHeight_ = 0;
  // Inclusive range of source rows held in inter_; row s starts at (s - rowFirst_) * interPitch_.
  int rowFirst_ = 0;
  int rowLast_ = -1;
  int64_t interPitch_ = 0;
  WeightTable hTable_;
  WeightTable vTable_;
  uint8_t* inter_ = nullptr;
  uint32_t* acc32_ = nullptr;
};

// The checks both paths share: a destination of the clip's size in the
// stretch format, a clip inside the stretched image.
bool StretchArgumentsValid(Bitmap* dest, int width, int height, const IntRect& clip,
                           BitmapSource* source) {
  if (!dest || !source || !dest->GetBuffer()) return false;
  if (width == 0 || height == 0 || width == INT_MIN || height == INT_MIN) return false;
  if (source->GetWidth() <= 0 || source->GetHeight() <= 0) return false;
  const int64_t absWidth = width < 0 ? -static_cast<int64_t>(width) : width;
  const int64_t absHeight = height < 0 ? -static_cast<int64_t>(height) : height;
  if (clip.IsEmpty() || clip.left < 0 || clip.top < 0 || clip.right > absWidth ||
      clip.bottom > absHeight) {
    return false;
  }
  return dest->GetFormat() == GetStretchFormat(source) && dest->GetWidth() >= clip.Width() &&
         dest->GetHeight() >= clip.Height();
}

}  // namespace

bool StretchBitmapByRows(Bitmap* dest, int width, int height, const IntRect& clip,
                         BitmapSource* source) {
  if (!StretchArgumentsValid(dest, width, height, clip, source)) return false;
  const int64_t absWidth = width < 0 ? -static_cast<int64_t>(width) : width;
  const int64_t absHeight = height < 0 ? -static_cast<int64_t>(height) : height;
  const int64_t srcHeight = source->GetHeight();
  const int clipWidth = static_cast<int>(clip.Width());
  // A mirrored width reads the clip window mirrored within the stretched width.
  const int left = width < 0 ? static_cast<int>(absWidth - clip.right) : clip.left;
  for (int r = 0; r < clip.Height(); ++r) {
    const int64_t row = static_cast<int64_t>(r) + clip.top;
    // Rounds down to a source row. From 4 rows to 2, rows 0 and 1 read source rows 0 and 2, or 2
    // and 0 when mirrored.
    int64_t srcRow = height < 0 ? srcHeight * (absHeight - 1 - row) / absHeight
                                : srcHeight * row / absHeight;
    srcRow = Clamp64(srcRow, 0, srcHeight - 1);
    // Takes the magnitude plus a mirror flag instead of a signed width. With width -10 and a clip
    // of 2 to 5, left is 10 - 5 = 5 and clipWidth is 3.
    source->DownSampleScanline(static_cast<int>(srcRow), dest->GetScanline(r), dest->GetBPP(),
                               static_cast<int>(absWidth), width < 0, left, clipWidth);
  }
  return true;
}

bool StretchBitmap(Bitmap* dest, int width, int height, const IntRect& clip,
                   BitmapSource* source, int flags) {
  if (flags) return StretchBitmapByRows(dest, width, height, clip, source);
  if (!StretchArgumentsValid(dest, width, height, clip, source)) return false;
  ImageStretcher stretcher(dest, source, width, height, clip);
  return stretcher.Run();
}

Bitmap* BitmapSource::StretchTo(int width, int height, int flags, const IntRect* clip) {
  if (width == INT_MIN || height == INT_MIN || width_ <= 0 || height_ <= 0) return nullptr;
  const int64_t absWidth = width < 0 ? -static_cast<int64_t>(width) : width;
  const int64_t absHeight = height < 0 ? -static_cast<int64_t>(height) : height;
  IntRect rect;
  if (!ClipToBounds(clip, absWidth, absHeight, rect)) return nullptr;
  // The comparison is signed, so a mirrored size does not take this shortcut and is stretched even
  // at the same magnitude.
  if (width == width_ && height == height_) return Clone(&rect);
  const BitmapFormat format = GetStretchFormat(this);
  // Size is judged on the whole source, whatever the clip. At 3 bytes a pixel, 1000 x 1000 is
  // exactly the limit and keeps its flags, while 1001 x 1000 goes to the row path.
  if (flags == kStretchSmooth && bpp_ > 1 &&
      static_cast<int64_t>(height_) * (BitmapFormatBpp(format) / 8) * width_ >
          kStretchTwoPassLimit) {
    flags = kStretchNearest;
  }
  OwnedBitmap result(
      NewBitmap(static_cast<int>(rect.Width()), static_cast<int>(rect.Height()), format));
  if (!result.Get()) return nullptr;
  if (!StretchBitmap(result.Get(), width, height, rect, this, flags)) return nullptr;
  if (GetFormat() == BitmapFormat::OneBpp && palette_) {
    // Grey levels between the two colours; 0 and 255 are the entries themselves.
    const uint32_t c0 = palette_[0];
    const uint32_t c1 = palette_[1];
    uint32_t ramp[256];
    for (int i = 0; i < 256; ++i) {
      uint32_t argb = 0;
      // Each of the four bytes is blended on its own, alpha included. The difference can be
      // negative, so the arithmetic is signed: from 200 to 0 at i = 128 it gives 200 - 100 = 100.
      for (int shift = 0; shift < 32; shift += 8) {
        const int v0 = static_cast<int>((c0 >> shift) & 0xFF);
        const int v1 = static_cast<int>((c1 >> shift) & 0xFF);
        argb |= static_cast<uint32_t>(v0 + (v1 - v0) * i / 255) << shift;
      }
      ramp[i] = argb;
    }
    result->CopyPalette(ramp);
  }
  return result.Release();
}

}  // namespace vz
