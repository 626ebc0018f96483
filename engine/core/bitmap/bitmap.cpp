/*
 * Stores pixel images, and copies, clips, converts and edits them. The source base class holds the
 * size, format and palette, and makes new bitmaps by reading rows through GetScanline, where a
 * null row means no data. The bitmap class adds a buffer that it either owns or borrows from the
 * caller; Create sets it up, and most editing methods return early without one. Colours are packed
 * as ARGB in 32 bits but lie in memory blue first, and one-bit rows start at the highest bit.
 * Methods that change the format must read the pixel size again afterwards.
 */
#include "engine/core/bitmap/bitmap.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/convert.h"
#include "engine/core/bitmap/pixel_util.h"

namespace vz {

namespace {

// An owned buffer (rows plus four spare bytes) must stay addressable by int32
// offsets, as every row offset is formed from int32 values.
constexpr int64_t kMaxBufferBytes = INT32_MAX;

// Bytes the pixels of a row use, without padding: 10 pixels at 1 bit give 17 / 8 = 2.
int64_t RowBytes(int64_t width, int bpp) { return (width * bpp + 7) / 8; }

int32_t SaturateInt64(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Rectangle in 64 bits so that hostile corners cannot overflow while clipping.
struct Rect64 {
  int64_t left, top, right, bottom;

  // Swaps reversed corners, so a negative width or height describes the area on the other side of
  // the start point.
  void Normalize() {
    if (left > right) {
      const int64_t t = left;
      left = right;
      right = t;
    }
    if (top > bottom) {
      const int64_t t = top;
      top = bottom;
      bottom = t;
    }
  }
  // As IntRect intersection: no overlap gives all zero, a zero-width strip remains.
  void Intersect(Rect64 other) {
    // Both rectangles must be ordered first, or the larger-left, smaller-right choice below would
    // compare the wrong edges.
    Normalize();
    other.Normalize();
    left = left > other.left ? left : other.left;
    top = top > other.top ? top : other.top;
    right = right < other.right ? right : other.right;
    bottom = bottom < other.bottom ? bottom : other.bottom;
    if (right < left || bottom < top) left = top = right = bottom = 0;
  }
};

}  // namespace

// Copies count bits starting at bit srcBit of src to the start of dest, joining two source bytes
// per output byte when the start is not byte-aligned. With srcBit 5 and count 6, dest[0] takes the
// low 3 bits of src[0] and the top 5 of src[1], then is masked with 0xFC.
void CopyRowBits(uint8_t* dest, const uint8_t* src, int64_t srcBit, int64_t count) {
  if (count <= 0) return;
  const int64_t outBytes = (count + 7) / 8;
  const int64_t first = srcBit >> 3;
  // The last source byte that holds a wanted bit; the loop takes no second byte beyond it, which
  // could lie past the end of the row.
  const int64_t last = (srcBit + count - 1) >> 3;
  const int shift = static_cast<int>(srcBit & 7);
  for (int64_t j = 0; j < outBytes; ++j) {
    const int64_t index = first + j;
    unsigned value = static_cast<unsigned>(src[index]) << shift;
    if (shift && index + 1 <= last) value |= src[index + 1] >> (8 - shift);
    dest[j] = static_cast<uint8_t>(value);
  }
  // Clears the unused low bits of the last byte, so that no neighbouring source pixels end up in
  // the padding.
  const int tail = static_cast<int>(count & 7);
  if (tail) dest[outBytes - 1] &= static_cast<uint8_t>(0xFF00u >> tail);
}

// Returns null when the object cannot be made or Create refuses. Otherwise Release hands ownership
// to the caller.
Bitmap* NewBitmap(int width, int height, BitmapFormat format) {
  // Owned for the scope: making the pixels may unwind.
  OwnedBitmap bitmap(New<Bitmap>());
  if (!bitmap || !bitmap->Create(width, height, format)) return nullptr;
  return bitmap.Release();
}

// Intersects an optional clip with the image area and returns false when nothing remains. A null
// clip means the whole image. out is left unwritten when the size itself is refused.
bool ClipToBounds(const IntRect* clip, int64_t width, int64_t height, IntRect& out) {
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  out = IntRect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  if (clip) out.Intersect(*clip);
  return !out.IsEmpty();
}

bool IsKnownBitmapFormat(BitmapFormat format) {
  switch (format) {
    case BitmapFormat::OneBpp:
    case BitmapFormat::EightBpp:
    case BitmapFormat::Rgb:
    case BitmapFormat::Rgb32:
    case BitmapFormat::Mask1:
    case BitmapFormat::Mask8:
    case BitmapFormat::Argb:
      return true;
    default:
      return false;
  }
}

// Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, 151 / 32 = 4 words, 16
// bytes. Returns -1 for bad arguments or a pitch beyond int32; width 0 gives pitch 0.
int64_t ComputeBitmapPitch(int64_t width, int bpp) {
  if (width < 0 || bpp <= 0 || width > INT32_MAX) return -1;
  const int64_t pitch = (width * bpp + 31) / 32 * 4;
  return pitch > INT32_MAX ? -1 : pitch;
}

// ---------------------------------------------------------------------------
// BitmapSource: palette

BitmapSource::~BitmapSource() { FreePalette(); }

uint8_t* BitmapSource::GetBuffer() { return nullptr; }

// The pointer must become null, because a null palette_ is what selects the default colours and
// lets AllocatePalette make a new table.
void BitmapSource::FreePalette() {
  MemFree(palette_);
  palette_ = nullptr;
}

// Keeps an existing palette with its contents. A new one is not filled here, so the caller must
// write every entry, as BuildPalette and CopyPalette do.
bool BitmapSource::AllocatePalette() {
  if (palette_) return true;
  const int size = GetPaletteSize();
  if (!size) return false;
  palette_ = static_cast<uint32_t*>(MemAllocArray(static_cast<size_t>(size), sizeof(uint32_t)));
  return palette_ != nullptr;
}

// Depends on the bit depth alone, so one-bit and eight-bit masks report a size as well.
int BitmapSource::GetPaletteSize() const {
  if (bpp_ == 1) return 2;
  if (bpp_ == 8) return 256;
  return 0;
}

uint32_t BitmapSource::GetPaletteArgb(int index) const {
  const int size = GetPaletteSize();
  if (!size) return 0;
  // Both sizes are powers of two, so the mask wraps the index into range: 257 in a 256-entry
  // palette reads entry 1.
  index &= size - 1;
  return palette_ ? palette_[index] : DefaultPaletteEntry(bpp_, index);
}

// Turns the implied default colours into a real table, so that single entries can be changed. Does
// nothing for formats other than OneBpp and EightBpp or when a palette exists.
void BitmapSource::BuildPalette() {
  if (palette_) return;
  const BitmapFormat format = GetFormat();
  if (format != BitmapFormat::OneBpp && format != BitmapFormat::EightBpp) return;
  if (!AllocatePalette()) return;
  const int size = GetPaletteSize();
  for (int i = 0; i < size; ++i) palette_[i] = DefaultPaletteEntry(bpp_, i);
}

void BitmapSource::SetPaletteEntry(int index, uint32_t argb) {
  // The other entries must hold their default colours before one is changed. If no palette could
  // be made, the call has no effect.
  BuildPalette();
  if (!palette_ || index < 0 || index >= GetPaletteSize()) return;
  palette_[index] = argb;
}

// With a palette, needs an exact match of all four channels and returns the first, or -1. Without
// one, only the blue byte is looked at: 0xFF means index 1 at one bit, and at eight bits the byte
// is itself the index.
int BitmapSource::FindPaletteIndex(uint32_t argb) const {
  if (palette_) {
    const int size = GetPaletteSize();
    for (int i = 0; i < size; ++i) {
      if (palette_[i] == argb) return i;
    }
    return -1;
  }
  if (bpp_ == 1) return (argb & 0xFF) == 0xFF ? 1 : 0;
  if (bpp_ == 8) return static_cast<int>(argb & 0xFF);
  return -1;
}

// Null drops the palette and so returns to the default colours. Otherwise entries must hold as
// many values as GetPaletteSize reports.
void BitmapSource::CopyPalette(const uint32_t* entries) {
  if (!entries) {
    FreePalette();
    return;
  }
  // Copying the table onto itself would give memcpy overlapping ranges.
  if (entries == palette_) return;
  if (!AllocatePalette()) return;
  memcpy(palette_, entries, static_cast<size_t>(GetPaletteSize()) * sizeof(uint32_t));
}

// Writes 2 entries for a one-bit source and 256 for any other depth, so out must have that room.
// The alpha of each entry is replaced by the low byte of alpha.
void BitmapSource::GetPaletteWithAlpha(uint32_t* out, int alpha) const {
  const int bpp = bpp_ == 1 ? 1 : 8;
  const int count = bpp == 1 ? 2 : 256;
  const bool own = palette_ && GetPaletteSize() == count;
  const uint32_t top = static_cast<uint32_t>(alpha & 0xFF) << 24;
  for (int i = 0; i < count; ++i) {
    const uint32_t entry = own ? palette_[i] : DefaultPaletteEntry(bpp, i);
    out[i] = (entry & 0x00FFFFFFu) | top;
  }
}

// ---------------------------------------------------------------------------
// BitmapSource: copies

Bitmap* BitmapSource::Clone(const IntRect* clip) {
  // Copies the clipped area in the same format, with the palette if there is one. Returns null for
  // an empty area or when the new bitmap cannot be made.
  IntRect rect;
  if (!ClipToBounds(clip, width_, height_, rect)) return nullptr;
  const int width = static_cast<int>(rect.Width());
  const int height = static_cast<int>(rect.Height());
  OwnedBitmap result(NewBitmap(width, height, GetFormat()));
  if (!result.Get()) return nullptr;
  if (palette_) result->CopyPalette(palette_);
  const int64_t rowBytes = RowBytes(width, bpp_);
  for (int y = 0; y < height; ++y) {
    uint8_t* dest = result->GetScanline(y);
    const uint8_t* src = GetScanline(rect.top + y);
    // A row the source cannot deliver becomes zeros, so the copy has no undefined pixels.
    if (!src) {
      memset(dest, 0, static_cast<size_t>(rowBytes));
      continue;
    }
    // Sub-byte pixels must be shifted, because rect.left may fall inside a byte while the copy
    // starts at bit 0.
    if (bpp_ == 1) {
      CopyRowBits(dest, src, rect.left, width);
    } else {
      memcpy(dest, src + static_cast<int64_t>(rect.left) * (bpp_ / 8),
             static_cast<size_t>(rowBytes));
    }
  }
  return result.Release();
}

// Takes the fourth byte of each pixel into a Mask8 bitmap. The test is on depth, so any 32-bit
// format is accepted.
Bitmap* BitmapSource::CloneAlphaMask(const IntRect* clip) {
  if (bpp_ != 32) return nullptr;
  IntRect rect;
  if (!ClipToBounds(clip, width_, height_, rect)) return nullptr;
  const int width = static_cast<int>(rect.Width());
  const int height = static_cast<int>(rect.Height());
  OwnedBitmap result(NewBitmap(width, height, BitmapFormat::Mask8));
  if (!result.Get()) return nullptr;
  for (int y = 0; y < height; ++y) {
    uint8_t* dest = result->GetScanline(y);
    const uint8_t* src = GetScanline(rect.top + y);
    if (!src) {
      memset(dest, 0, static_cast<size_t>(width));
      continue;
    }
    // Moves to the fourth byte of the first wanted pixel; from there each step of 4 reaches the
    // next one.
    src += static_cast<int64_t>(rect.left) * 4 + 3;
    for (int x = 0; x < width; ++x) dest[x] = src[static_cast<int64_t>(x) * 4];
  }
  return result.Release();
}

Bitmap* BitmapSource::FlipImage(bool flipX, bool flipY) {
  if (width_ <= 0 || height_ <= 0) return nullptr;
  OwnedBitmap result(NewBitmap(width_, height_, GetFormat()));
  if (!result.Get()) return nullptr;
  if (palette_) result->CopyPalette(palette_);
  const int64_t rowBytes = RowBytes(width_, bpp_);
  const int bytes = bpp_ / 8;
  for (int y = 0; y < height_; ++y) {
    uint8_t* dest = result->GetScanline(y);
    // A vertical flip only changes which source row is read; the rows are still written from top
    // to bottom.
    const uint8_t* src = GetScanline(flipY ? height_ - 1 - y : y);
    if (!src) {
      memset(dest, 0, static_cast<size_t>(rowBytes));
      continue;
    }
    if (!flipX) {
      memcpy(dest, src, static_cast<size_t>(rowBytes));
    } else if (bpp_ == 1) {
      // The row must start at zero, since the loop only sets bits and does not clear any.
      memset(dest, 0, static_cast<size_t>(rowBytes));
      for (int x = 0; x < width_; ++x) {
        if (GetRowBit(src, x)) SetRowBit(dest, width_ - 1 - x, true);
      }
    } else {
      for (int x = 0; x < width_; ++x) {
        // Pixels move as whole groups of bytes, so the channel order inside each one is kept.
        memcpy(dest + static_cast<int64_t>(width_ - 1 - x) * bytes,
               src + static_cast<int64_t>(x) * bytes, static_cast<size_t>(bytes));
      }
    }
  }
  return result.Release();
}

// ---------------------------------------------------------------------------
// Bitmap

Bitmap::~Bitmap() { FreeBuffer(); }

// Frees only memory this bitmap allocated; a caller's buffer is just forgotten. external_ is
// cleared with the pointer, so that a later allocation is treated as owned.
void Bitmap::FreeBuffer() {
  if (buffer_ && !external_) MemFree(buffer_);
  buffer_ = nullptr;
  external_ = 0;
}

void Bitmap::Reset() {
  FreeBuffer();
  FreePalette();
  width_ = height_ = bpp_ = pitch_ = 0;
  type_ = BitmapType::Plain;
}

bool Bitmap::Create(int width, int height, BitmapFormat format, uint8_t* buffer, int pitch) {
  // Whatever was held goes first, so a failed Create leaves an empty bitmap and not the old image.
  Reset();
  if (width < 0 || height < 0 || pitch < 0 || !IsKnownBitmapFormat(format)) return false;
  const int bpp = BitmapFormatBpp(format);
  int64_t rowPitch = pitch;
  // Pitch 0 asks for the computed word-aligned one. A given pitch need not be aligned but must
  // cover the pixels of a row.
  if (rowPitch == 0) {
    rowPitch = ComputeBitmapPitch(width, bpp);
    if (rowPitch < 0) return false;
  } else if (rowPitch < RowBytes(width, bpp)) {
    return false;
  }
  // The 4 spare bytes also keep the request above zero for an empty image. The same size limit
  // applies to a caller's buffer.
  const int64_t bytes = static_cast<int64_t>(height) * rowPitch + 4;
  if (bytes > kMaxBufferBytes) return false;
  if (buffer) {
    buffer_ = buffer;
    external_ = 1;
  } else {
    buffer_ = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes)));
    if (!buffer_) return false;
  }
  // The fields are set only after every check has passed, so a refused request leaves the zeros
  // from Reset.
  width_ = width;
  height_ = height;
  bpp_ = bpp;
  type_ = BitmapFormatType(format);
  pitch_ = static_cast<int32_t>(rowPitch);
  return true;
}

// Moves pixels, palette and the ownership flag without copying. The other bitmap keeps its size
// and format fields but has no buffer any more. Taking over itself must be skipped, as FreeBuffer
// would destroy the pixels first.
void Bitmap::TakeOver(Bitmap* other) {
  if (!other || other == this) return;
  FreeBuffer();
  FreePalette();
  buffer_ = other->buffer_;
  palette_ = other->palette_;
  external_ = other->external_;
  width_ = other->width_;
  height_ = other->height_;
  bpp_ = other->bpp_;
  type_ = other->type_;
  pitch_ = other->pitch_;
  // Without these resets both destructors would free the same memory.
  other->buffer_ = nullptr;
  other->palette_ = nullptr;
  other->external_ = 0;
}

void Bitmap::DownSampleScanline(int row, uint8_t* dest, int destBpp, int destWidth, bool flipX,
                                int clipLeft, int clipWidth) {
  if (!buffer_ || !dest || width_ <= 0 || height_ <= 0 || destWidth <= 0 || clipWidth <= 0) return;
  // Rows outside the image repeat the nearest edge row.
  if (row < 0) row = 0;
  if (row >= height_) row = height_ - 1;
  const uint8_t* src = GetScanline(row);
  // Colours are looked up only for a destination of 24 bits or more; otherwise the raw palette
  // indexes are copied.
  const bool paletteColour = bpp_ == 8 && palette_ && destBpp >= 24;
  const int bytes = bpp_ / 8;
  // Source column (clipLeft + i) * width / destWidth, stepped without a division.
  const int64_t step = width_ / destWidth;
  // The remainder is carried along in rest. For width 10 and destWidth 4, step is 2 and stepRest
  // 2, which gives the columns 0, 2, 5, 7, the same as i * 10 / 4.
  const int64_t stepRest = width_ % destWidth;
  int64_t num = static_cast<int64_t>(clipLeft) * width_;
  int64_t sx = 0;
  int64_t rest = 0;
  bool started = false;
  for (int i = 0; i < clipWidth; ++i, num += width_) {
    // A negative clipLeft starts left of the image; those positions repeat column 0, and stepping
    // begins at the first position that is not negative.
    if (num < 0) {
      sx = 0;
    } else if (!started) {
      sx = num / destWidth;
      rest = num % destWidth;
      started = true;
    } else {
      sx += step;
      rest += stepRest;
      if (rest >= destWidth) {
        rest -= destWidth;
        ++sx;
      }
    }
    // Positions right of the image repeat the last column.
    const int64_t x = sx < width_ ? sx : width_ - 1;
    // Flipping mirrors the output within the clip width; the source is still walked from left to
    // right.
    const int64_t pos = flipX ? clipWidth - 1 - i : i;
    if (bpp_ == 1) {
      // One-bit pixels are widened to one byte each, so dest needs clipWidth bytes here and not
      // bits.
      dest[pos] = GetRowBit(src, x) ? 0xFF : 0;
    } else if (paletteColour) {
      const uint32_t argb = palette_[src[x]];
      uint8_t* out = dest + pos * 3;
      out[0] = static_cast<uint8_t>(argb);
      out[1] = static_cast<uint8_t>(argb >> 8);
      out[2] = static_cast<uint8_t>(argb >> 16);
    } else if (bytes == 1) {
      dest[pos] = src[x];
    } else {
      memcpy(dest + pos * bytes, src + x * bytes, static_cast<size_t>(bytes));
    }
  }
}

void Bitmap::Clear(uint32_t argb) {
  if (!buffer_) return;
  // Counts whole rows with padding, so the memset cases fill the unused row ends too.
  const size_t total = static_cast<size_t>(height_) * static_cast<size_t>(pitch_);
  const int alpha = static_cast<int>(argb >> 24);
  const int red = static_cast<int>((argb >> 16) & 0xFF);
  const int green = static_cast<int>((argb >> 8) & 0xFF);
  const int blue = static_cast<int>(argb & 0xFF);
  switch (GetFormat()) {
    case BitmapFormat::Mask1:
      // Masks take only the alpha of the colour; for one bit, any alpha above zero sets the pixel.
      memset(buffer_, alpha ? 0xFF : 0, total);
      return;
    case BitmapFormat::Mask8:
      memset(buffer_, alpha, total);
      return;
    case BitmapFormat::OneBpp:
      memset(buffer_, FindPaletteIndex(argb) != 0 ? 0xFF : 0, total);
      return;
    case BitmapFormat::EightBpp:
      memset(buffer_, FindPaletteIndex(argb) & 0xFF, total);
      return;
    case BitmapFormat::Rgb:
      // A grey has three equal bytes, so one memset does the work of the pixel loop.
      if (red == green && green == blue) {
        memset(buffer_, red, total);
        return;
      }
      for (int x = 0; x < width_; ++x) {
        uint8_t* p = buffer_ + static_cast<int64_t>(x) * 3;
        p[0] = static_cast<uint8_t>(blue);
        p[1] = static_cast<uint8_t>(green);
        p[2] = static_cast<uint8_t>(red);
      }
      break;
    case BitmapFormat::Rgb32:
    case BitmapFormat::Argb:
      for (int x = 0; x < width_; ++x) StoreArgb(buffer_ + static_cast<int64_t>(x) * 4, argb);
      break;
    default:
      return;
  }
  // Rows after the first are copies of it, pixel bytes only, so their padding keeps its old
  // contents.
  const size_t rowBytes = static_cast<size_t>(width_) * static_cast<size_t>(bpp_ / 8);
  for (int y = 1; y < height_; ++y) memcpy(GetScanline(y), buffer_, rowBytes);
}

void Bitmap::SetPixel(int x, int y, uint32_t argb) {
  // Positions outside the image are ignored.
  if (!buffer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* row = GetScanline(y);
  const int alpha = static_cast<int>(argb >> 24);
  switch (GetFormat()) {
    case BitmapFormat::Mask1:
      SetRowBit(row, x, alpha != 0);
      return;
    case BitmapFormat::Mask8:
      row[x] = static_cast<uint8_t>(alpha);
      return;
    case BitmapFormat::OneBpp:
      // Only an exact match with entry 1, or opaque white without a palette, sets the bit; any
      // other colour clears it.
      SetRowBit(row, x, palette_ ? argb == palette_[1] : argb == 0xFFFFFFFFu);
      return;
    case BitmapFormat::EightBpp: {
      // Index 0 stands for a colour the palette does not hold, and without a palette for anything
      // but an opaque grey.
      int index = 0;
      if (palette_) {
        for (int i = 0; i < 256; ++i) {
          if (palette_[i] == argb) {
            index = i;
            break;
          }
        }
      } else if ((argb >> 24) == 0xFF && ((argb >> 16) & 0xFF) == (argb & 0xFF) &&
                 ((argb >> 8) & 0xFF) == (argb & 0xFF)) {
        index = static_cast<int>(argb & 0xFF);
      }
      row[x] = static_cast<uint8_t>(index);
      return;
    }
    case BitmapFormat::Rgb:
    case BitmapFormat::Rgb32: {
      uint8_t* p = row + static_cast<int64_t>(x) * (bpp_ / 8);
      const int channels[3] = {static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                               static_cast<int>((argb >> 16) & 0xFF)};
      // Blends over the old pixel, as these formats keep no alpha: old 200, new 100 and alpha 51
      // give (200 * 204 + 100 * 51) / 255 = 180. Only three bytes are written, so the fourth byte
      // of Rgb32 stays.
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((p[i] * (255 - alpha) + channels[i] * alpha) / 255);
      return;
    }
    case BitmapFormat::Argb:
      // Stored as it is, alpha included; nothing is blended here.
      StoreArgb(row + static_cast<int64_t>(x) * 4, argb);
      return;
    default:
      return;
  }
}

bool Bitmap::GetOverlapRect(int& destLeft, int& destTop, int& width, int& height,
                            BitmapSource* source, int& srcLeft, int& srcTop,
                            const IntRect* clipBox) const {
  // Clips a copy to the source, this bitmap and an optional clip box, and moves both start points
  // to match. A zero size returns at once with the arguments unchanged; otherwise they are
  // rewritten even when the result is false.
  if (width == 0 || height == 0) return false;
  if (!source) {
    width = height = 0;
    return false;
  }
  Rect64 rect{srcLeft, srcTop, static_cast<int64_t>(srcLeft) + width,
              static_cast<int64_t>(srcTop) + height};
  rect.Intersect(Rect64{0, 0, source->GetWidth(), source->GetHeight()});
  // The offset from source to destination must be taken before the start points are overwritten.
  // It shifts the source rectangle over and later back. With destLeft -3, srcLeft 0 and width 10
  // in large enough images, the result is destLeft 0, srcLeft 3, width 7.
  const int64_t dx = static_cast<int64_t>(destLeft) - srcLeft;
  const int64_t dy = static_cast<int64_t>(destTop) - srcTop;
  rect = Rect64{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
  rect.Intersect(Rect64{0, 0, width_, height_});
  if (clipBox) rect.Intersect(Rect64{clipBox->left, clipBox->top, clipBox->right, clipBox->bottom});
  destLeft = SaturateInt64(rect.left);
  destTop = SaturateInt64(rect.top);
  srcLeft = SaturateInt64(rect.left - dx);
  srcTop = SaturateInt64(rect.top - dy);
  width = SaturateInt64(rect.right - rect.left);
  height = SaturateInt64(rect.bottom - rect.top);
  return width > 0 && height > 0;
}

bool Bitmap::TransferBitmap(int destLeft, int destTop, int width, int height,
                            BitmapSource* source, int srcLeft, int srcTop) {
  // Copies the overlapping area; false means nothing overlaps, a side is missing or the conversion
  // failed. In equal formats the raw values are copied, so palette indexes are not translated.
  if (!buffer_ || !source) return false;
  if (!GetOverlapRect(destLeft, destTop, width, height, source, srcLeft, srcTop, nullptr)) {
    return false;
  }
  uint8_t* dest = GetScanline(destTop) + static_cast<int64_t>(destLeft) * bpp_ / 8;
  if (source->GetFormat() != GetFormat()) {
    return ConvertScanlines(GetFormat(), dest, pitch_, width, height, source, srcLeft, srcTop);
  }
  const int bytes = bpp_ / 8;
  for (int y = 0; y < height; ++y, dest += pitch_) {
    const uint8_t* src = source->GetScanline(srcTop + y);
    // A missing source row leaves the destination row as it was.
    if (!src) continue;
    if (bpp_ == 1) {
      uint8_t* row = GetScanline(destTop + y);
      for (int x = 0; x < width; ++x) {
        SetRowBit(row, static_cast<int64_t>(destLeft) + x,
                  GetRowBit(src, static_cast<int64_t>(srcLeft) + x));
      }
    } else {
      memmove(dest, src + static_cast<int64_t>(srcLeft) * bytes,
              static_cast<size_t>(width) * static_cast<size_t>(bytes));
    }
  }
  return true;
}

// Scales the opacity of the whole image, with alpha clamped to 0-255. Formats without an eight-bit
// opacity are converted first, to Mask8 from Mask1 and to Argb from the others, so the format may
// change.
bool Bitmap::MultiplyAlpha(int alpha) {
  if (!buffer_) return false;
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  const BitmapFormat format = GetFormat();
  if (format == BitmapFormat::Mask1) {
    if (!ConvertFormat(BitmapFormat::Mask8)) return false;
  } else if (format != BitmapFormat::Mask8 && format != BitmapFormat::Argb) {
    if (!ConvertFormat(BitmapFormat::Argb)) return false;
  }
  // Read after the conversion, which changes bpp_. Opacity is the only byte of a mask pixel and
  // the fourth of an Argb one.
  const int bytes = bpp_ / 8;
  const int offset = bytes == 4 ? 3 : 0;
  for (int y = 0; y < height_; ++y) {
    uint8_t* p = GetScanline(y) + offset;
    // Integer division rounds down: 200 at alpha 128 becomes 100.
    for (int x = 0; x < width_; ++x, p += bytes) *p = static_cast<uint8_t>(alpha * *p / 255);
  }
  return true;
}

bool Bitmap::MultiplyAlphaByMask(BitmapSource* mask) {
  if (!buffer_ || !mask) return false;
  // An image without opacity of its own has nothing to multiply, so the mask is loaded as its
  // alpha channel.
  if (!IsMaskType() && !IsAlphaType()) return LoadChannel(4, mask, 4);
  const int maskBpp = mask->GetBPP();
  if (maskBpp != 1 && maskBpp != 8 && mask->GetFormat() != BitmapFormat::Argb) return false;
  OwnedBitmap stretched;
  BitmapSource* source = mask;
  // The mask is brought to this bitmap's size, so that the loop can pair pixels by position. The
  // stretched copy is owned here and must outlive source, which points to it.
  if (mask->GetWidth() != width_ || mask->GetHeight() != height_) {
    stretched.Reset(mask->StretchTo(width_, height_, kStretchSmooth, nullptr));
    if (!stretched.Get()) return false;
    source = stretched.Get();
  }
  if (IsMaskType() && bpp_ != 8 && !ConvertFormat(BitmapFormat::Mask8)) return false;
  const int bytes = bpp_ / 8;
  const int offset = bytes == 4 ? 3 : 0;
  // Taken from the bitmap actually read, since stretching or converting may have changed the
  // depth.
  const int sourceBpp = source->GetBPP();
  for (int y = 0; y < height_; ++y) {
    const uint8_t* m = source->GetScanline(y);
    if (!m) continue;
    uint8_t* p = GetScanline(y) + offset;
    for (int x = 0; x < width_; ++x, p += bytes) {
      if (sourceBpp == 1) {
        // A set bit means full opacity and keeps the value; a clear one makes the pixel
        // transparent.
        if (!GetRowBit(m, x)) *p = 0;
      } else {
        const int value = sourceBpp == 8 ? m[x] : m[static_cast<int64_t>(x) * 4 + 3];
        *p = static_cast<uint8_t>(*p * value / 255);
      }
    }
  }
  return true;
}

// Copies one channel of source into one channel of this bitmap, with 1 to 4 for red, green, blue
// and alpha. The source is converted and stretched into temporaries as needed, and this bitmap
// changes format when it lacks the wanted channel.
bool Bitmap::LoadChannel(int destChannel, BitmapSource* source, int srcChannel) {
  if (!buffer_ || !source || destChannel < 1 || destChannel > 4 || srcChannel < 1 ||
      srcChannel > 4) {
    return false;
  }
  // Byte positions of red, green and blue in a pixel that is stored blue first.
  static const int kColourOffset[3] = {2, 1, 0};
  OwnedBitmap converted;
  BitmapSource* src = source;
  if (srcChannel == 4) {
    if (!src->IsMaskType() && !src->IsAlphaType()) return false;
    // One-bit masks are widened, because the copy loop below moves whole bytes.
    if (src->GetBPP() == 1) {
      converted.Reset(src->CloneConvert(BitmapFormat::Mask8));
      if (!converted.Get()) return false;
      src = converted.Get();
    }
  } else {
    if (src->IsMaskType()) return false;
    // Palette and one-bit images have no separate colour bytes, so they are expanded first.
    if (src->GetBPP() < 24) {
      converted.Reset(src->CloneConvert(BitmapFormat::Rgb));
      if (!converted.Get()) return false;
      src = converted.Get();
    }
  }
  // A mask has no colour channels to write to. Refusing here comes before the stretch and before
  // this bitmap is converted.
  if (destChannel != 4 && IsMaskType()) return false;
  OwnedBitmap stretched;
  if (src->GetWidth() != width_ || src->GetHeight() != height_) {
    stretched.Reset(src->StretchTo(width_, height_, kStretchSmooth, nullptr));
    if (!stretched.Get()) return false;
    src = stretched.Get();
  }
  const int srcBytes = src->GetBPP() / 8;
  if (srcBytes < 1) return false;
  int srcOffset = 0;
  if (srcChannel == 4) {
    srcOffset = srcBytes == 4 ? 3 : 0;
  } else {
    srcOffset = kColourOffset[srcChannel - 1];
  }
  if (srcOffset >= srcBytes) return false;

  int destOffset = 0;
  if (destChannel != 4) {
    if (bpp_ < 24 && !ConvertFormat(BitmapFormat::Rgb)) return false;
    destOffset = kColourOffset[destChannel - 1];
  } else if (IsMaskType()) {
    if (bpp_ != 8 && !ConvertFormat(BitmapFormat::Mask8)) return false;
  } else {
    if (GetFormat() != BitmapFormat::Argb && !ConvertFormat(BitmapFormat::Argb)) return false;
    destOffset = 3;
  }
  // Read only now, because the conversions above may have changed the pixel size.
  const int destBytes = bpp_ / 8;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* s = src->GetScanline(y);
    if (!s) continue;
    s += srcOffset;
    uint8_t* d = GetScanline(y) + destOffset;
    for (int x = 0; x < width_; ++x, s += srcBytes, d += destBytes) *d = *s;
  }
  return true;
}

void Bitmap::ApplyGamma(bool encode) {
  // Runs each byte through a lookup table, and only at eight bits. The palette is not consulted,
  // so in a palette image the indexes themselves are mapped.
  if (!buffer_ || bpp_ != 8) return;
  const uint8_t* table = encode ? LinearToSrgbTable : SrgbToLinearTable;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = GetScanline(y);
    for (int x = 0; x < width_; ++x) row[x] = table[row[x]];
  }
}

}  // namespace vz
