// Rows of an image on demand: a row of samples from the decoded bitmap, the
// row decoder or the loaded data, converted to the loader's output format.

#include <cstring>

#include "engine/core/codec/flate_scanline_decoder.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/image_loader.h"

namespace vz {

namespace {

// Sample index of a row of samples of the given depth (16 bits big-endian).
inline uint32_t ReadSample(const uint8_t* row, uint32_t index, int32_t bits) {
  switch (bits) {
    case 8:
      return row[index];
    case 16:
      return (static_cast<uint32_t>(row[2 * index]) << 8) | row[2 * index + 1];
    default: {
      const uint64_t bit = static_cast<uint64_t>(index) * static_cast<uint32_t>(bits);
      const uint32_t byte = row[bit >> 3];
      return (byte >> (8 - bits - static_cast<int32_t>(bit & 7))) & ((1u << bits) - 1);
    }
  }
}

inline uint32_t RowBit(const uint8_t* row, int64_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

inline void PutArgb(uint8_t* out, uint32_t argb) {
  out[0] = static_cast<uint8_t>(argb);
  out[1] = static_cast<uint8_t>(argb >> 8);
  out[2] = static_cast<uint8_t>(argb >> 16);
  out[3] = static_cast<uint8_t>(argb >> 24);
}

inline uint32_t BgrToArgb(const uint8_t* bgr, uint32_t alpha) {
  return (alpha << 24) | (static_cast<uint32_t>(bgr[2]) << 16) |
         (static_cast<uint32_t>(bgr[1]) << 8) | bgr[0];
}

}  // namespace

const uint8_t* ImageLoader::GetSourceRow(int row) {
  if (decodedBitmap_) {
    return row < decodedBitmap_->GetHeight() ? decodedBitmap_->GetScanline(row) : nullptr;
  }
  if (decoder_) {
    const uint8_t* line = decoder_->GetScanline(row);
    if (line && flateDecoder_ && !flateDecoder_->IsLastRowComplete()) return nullptr;
    if (!line || !paddedRow_) return line;
    // The decoder's rows are shorter than the image's: the rest is white.
    std::memcpy(paddedRow_, line, decoderRowBytes_);
    std::memset(paddedRow_ + decoderRowBytes_, 0xFF, params_.rowBytes - decoderRowBytes_);
    return paddedRow_;
  }
  if (!access_ || !access_->GetData()) return nullptr;
  const uint64_t offset = static_cast<uint64_t>(row) * params_.rowBytes;
  if (offset + params_.rowBytes > access_->GetSize()) return nullptr;
  return access_->GetData() + offset;
}

// A row the data does not hold: white, or nothing painted for a stencil mask.
uint8_t* ImageLoader::FillMissingRow() {
  if (argbBuffer_) {
    std::memset(argbBuffer_, 0xFF, static_cast<size_t>(width_) * 4);
    return argbBuffer_;
  }
  std::memset(rowBuffer_, params_.imageMask ? 0 : 0xFF, static_cast<size_t>(pitch_));
  return rowBuffer_;
}

uint32_t ImageLoader::PackedSample(const uint8_t* src, int x) const {
  const int32_t bits = params_.bitsPerComponent;
  if (bits == 8) return src[x];
  uint32_t packed = 0;
  const uint32_t first = static_cast<uint32_t>(x) * static_cast<uint32_t>(params_.components);
  for (int32_t j = 0; j < params_.components; ++j) {
    packed |= ReadSample(src, first + static_cast<uint32_t>(j), bits) << (j * bits);
  }
  return packed;
}

// 0 where every component of the pixel lies within its key range, else opaque.
uint8_t ImageLoader::KeyedAlpha(const uint8_t* src, int x) const {
  const uint32_t first = static_cast<uint32_t>(x) * static_cast<uint32_t>(params_.components);
  for (int32_t j = 0; j < params_.components; ++j) {
    const int64_t sample = ReadSample(src, first + static_cast<uint32_t>(j), params_.bitsPerComponent);
    if (sample < params_.keyMin[j] || sample > params_.keyMax[j]) return 0xFF;
  }
  return 0;
}

// Whether the space's own row conversion reads bytes as the image's Decode
// scaling does. Lab rows take a and b as byte - 128 whatever the Range, which
// is the default Decode only for a Range of [-128 127]: such images go pixel
// by pixel through the Range instead.
bool ImageLoader::RowsConvertWhole() const { return params_.family != kColorSpaceLab; }

void ImageLoader::ConvertDeepPixel(const uint8_t* src, int x, uint8_t* bgr) const {
  const int32_t components = params_.components;
  const int32_t bits = params_.bitsPerComponent;
  if (!colorSpace_) {
    std::memcpy(bgr, src + static_cast<int64_t>(x) * 3, 3);
    return;
  }
  const uint32_t first = static_cast<uint32_t>(x) * static_cast<uint32_t>(components);
  const bool rgb = params_.family == kColorSpaceDeviceRGB || params_.family == kColorSpaceCalRGB;
  if (params_.defaultDecode && rgb && components == 3) {
    const uint32_t max = static_cast<uint32_t>(params_.MaxSample());
    for (int32_t c = 0; c < 3; ++c) {
      const uint32_t sample = ReadSample(src, first + static_cast<uint32_t>(c), bits);
      bgr[2 - c] = static_cast<uint8_t>(bits == 16 ? sample >> 8 : sample * 255 / max);
    }
    return;
  }
  if (params_.defaultDecode && bits == 8 && RowsConvertWhole()) {
    colorSpace_->TranslateImageLine(bgr, src + first, 1, width_, height_);
    return;
  }
  float values[kMaxImageComponents] = {};
  for (int32_t j = 0; j < components; ++j) {
    const uint32_t sample = ReadSample(src, first + static_cast<uint32_t>(j), bits);
    values[j] = static_cast<float>(sample) * params_.decodeStep[j] + params_.decodeMin[j];
  }
  float r = 0, g = 0, b = 0;
  if (!colorSpace_->GetRGB(values, r, g, b)) r = g = b = 0;
  bgr[0] = ChannelToByte(b);
  bgr[1] = ChannelToByte(g);
  bgr[2] = ChannelToByte(r);
}

void ImageLoader::TranslateRow(uint8_t* dest, const uint8_t* src) const {
  const bool rgb = params_.family == kColorSpaceDeviceRGB || params_.family == kColorSpaceCalRGB;
  if (!colorSpace_) {
    std::memcpy(dest, src, static_cast<size_t>(width_) * 3);
    return;
  }
  if (rgb && params_.defaultDecode && params_.bitsPerComponent == 8 && params_.components == 3) {
    RgbToBgrLine(dest, src, width_);
    return;
  }
  if (colorSpace_ && params_.defaultDecode && params_.bitsPerComponent == 8 && !rgb &&
      RowsConvertWhole()) {
    colorSpace_->TranslateImageLine(dest, src, width_, width_, height_);
    return;
  }
  for (int x = 0; x < width_; ++x) ConvertDeepPixel(src, x, dest + static_cast<int64_t>(x) * 3);
}

// The output colour of pixel x (0xAARRGGBB), its alpha included for Argb output.
uint32_t ImageLoader::RowPixel(const uint8_t* src, int x) const {
  const int32_t n = params_.BitsPerPixel();
  if (params_.imageMask) {
    const bool paint = (RowBit(src, x) != 0) != params_.defaultDecode;
    return paint ? 0xFFFFFFFF : 0;
  }
  uint32_t colour;
  if (n == 1) {
    const uint32_t bit = RowBit(src, x);
    colour = palette_ ? palette_[bit] : bit ? 0xFFFFFFFF : 0xFF000000;
  } else if (n <= 8) {
    const uint32_t value = PackedSample(src, x);
    colour = palette_ ? palette_[value] : 0xFF000000 | (value * 0x010101);
  } else {
    uint8_t bgr[3];
    ConvertDeepPixel(src, x, bgr);
    colour = BgrToArgb(bgr, 0xFF);
  }
  if (!argbBuffer_) return colour;
  return (colour & 0x00FFFFFF) | (static_cast<uint32_t>(AlphaAt(src, x)) << 24);
}

uint8_t ImageLoader::AlphaAt(const uint8_t* src, int x) const {
  if (params_.colorKey) return KeyedAlpha(src, x);
  if (!currentMaskRow_) return 0xFF;
  const uint8_t coverage = currentMaskRow_[x];
  // Any coverage keeps a two-level image's pixel whole; other images take the
  // mask's value as their alpha, whatever their depth.
  if (params_.BitsPerPixel() == 1) return coverage ? 0xFF : 0;
  return coverage;
}

uint8_t* ImageLoader::GetScanline(int row) {
  if (row < 0 || row >= height_ || !rowBuffer_) return nullptr;
  const uint8_t* src = GetSourceRow(row);
  if (!src) return FillMissingRow();
  const int32_t n = params_.BitsPerPixel();
  if (argbBuffer_) {
    currentMaskRow_ = mask_ ? mask_->GetScanline(row) : nullptr;
    if (n > 8) {
      TranslateRow(rowBuffer_, src);
      for (int x = 0; x < width_; ++x) {
        PutArgb(argbBuffer_ + static_cast<int64_t>(x) * 4,
                BgrToArgb(rowBuffer_ + static_cast<int64_t>(x) * 3, AlphaAt(src, x)));
      }
    } else {
      for (int x = 0; x < width_; ++x) {
        PutArgb(argbBuffer_ + static_cast<int64_t>(x) * 4, RowPixel(src, x));
      }
    }
    return argbBuffer_;
  }
  if (n == 1) {
    if (params_.imageMask && params_.defaultDecode) {
      for (uint32_t i = 0; i < params_.rowBytes; ++i) rowBuffer_[i] = static_cast<uint8_t>(~src[i]);
    } else {
      std::memcpy(rowBuffer_, src, params_.rowBytes);
    }
  } else if (n <= 8) {
    if (params_.bitsPerComponent == 8) {
      std::memcpy(rowBuffer_, src, static_cast<size_t>(width_));
    } else {
      for (int x = 0; x < width_; ++x) rowBuffer_[x] = static_cast<uint8_t>(PackedSample(src, x));
    }
  } else {
    TranslateRow(rowBuffer_, src);
  }
  return rowBuffer_;
}

void ImageLoader::DownSampleScanline(int row, uint8_t* dest, int destBpp, int destWidth,
                                     bool flipX, int clipLeft, int clipWidth) {
  if (!dest || !rowBuffer_ || destWidth <= 0 || clipWidth <= 0) return;
  const int bytes = destBpp / 8 > 4 ? 4 : destBpp / 8;
  if (bytes <= 0) return;
  if (row < 0) row = 0;
  if (row >= height_) row = height_ - 1;
  const uint8_t* src = GetSourceRow(row);
  if (!src) {
    std::memset(dest, params_.imageMask ? 0 : 0xFF, static_cast<size_t>(bytes) * clipWidth);
    return;
  }
  currentMaskRow_ = mask_ ? mask_->GetScanline(row) : nullptr;
  const int32_t n = params_.BitsPerPixel();
  // One byte from a one- or eight-bit row is the sample itself (coverage for
  // one bit), as the stretcher's palettes expect.
  const bool sampleOut = !argbBuffer_ && bpp_ <= 8 && bytes == 1;
  int64_t lastX = -1;
  uint32_t pixel = 0;
  for (int i = 0; i < clipWidth; ++i) {
    int64_t x = (static_cast<int64_t>(clipLeft) + i) * width_ / destWidth;
    if (x < 0) x = 0;
    if (x >= width_) x = width_ - 1;
    if (x != lastX) {
      const int sx = static_cast<int>(x);
      if (!sampleOut) {
        pixel = RowPixel(src, sx);
      } else if (n == 1) {
        pixel = (params_.imageMask ? RowPixel(src, sx) != 0 : RowBit(src, sx) != 0) ? 0xFF : 0;
      } else {
        pixel = PackedSample(src, sx);
      }
      lastX = x;
    }
    uint8_t* out = dest + static_cast<int64_t>(flipX ? clipWidth - 1 - i : i) * bytes;
    for (int k = 0; k < bytes; ++k) out[k] = static_cast<uint8_t>(pixel >> (8 * k));
  }
}

}  // namespace vz
