/*
 * Makes color spaces from PDF names and arrays and holds the conversions that the spaces share. A
 * name leads to a stock space, which callers do not own; an array of two or more elements leads to
 * MakeColorSpace and that space's own Load, with a ColorSpaceLoadContext guarding the recursion
 * into base spaces. ReleaseColorSpace tells the two kinds apart by the stock flag. Converted rows
 * hold three bytes a pixel, blue first.
 */
#include "engine/page/color_space.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/cal_color_space.h"
#include "engine/page/color_value.h"
#include "engine/page/device_color_space.h"
#include "engine/page/devicen_color_space.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/icc_color_space.h"
#include "engine/page/indexed_color_space.h"
#include "engine/page/lab_color_space.h"
#include "engine/page/pattern_color_space.h"
#include "engine/page/separation_color_space.h"
#include "engine/page/stock_color_spaces.h"

namespace vz {

StockColorSpaces::StockColorSpaces()
    : gray_(kColorSpaceDeviceGray), rgb_(kColorSpaceDeviceRGB), cmyk_(kColorSpaceDeviceCMYK) {
  // The flag makes ReleaseColorSpace leave these members alone; they were not allocated one by
  // one.
  gray_.stock_ = rgb_.stock_ = cmyk_.stock_ = pattern_.stock_ = true;
}

ColorSpace* StockColorSpaces::Get(int32_t family) {
  switch (family) {
    case kColorSpaceDeviceGray: return &gray_;
    case kColorSpaceDeviceRGB: return &rgb_;
    case kColorSpaceDeviceCMYK: return &cmyk_;
    case kColorSpacePattern: return &pattern_;
    default: return nullptr;
  }
}

namespace {

StockColorSpaces& Stock() {
  static StockColorSpaces stock;
  return stock;
}

// A new space for the family name of an array of two or more elements, or
// null for a name that is none.
ColorSpace* MakeColorSpace(const ByteString& name) {
  // The ID is the first four bytes of the name, zero padded, so longer names match by their start:
  // "CalG" covers CalGray.
  switch (name.GetID()) {
    case 0x43616C47:  // "CalG"
      return New<CalColorSpace>(kColorSpaceCalGray);
    case 0x43616C52:  // "CalR"
      return New<CalColorSpace>(kColorSpaceCalRGB);
    case 0x4C616200:  // "Lab" exactly
      return New<LabColorSpace>();
    case 0x49434342:  // "ICCB"
      return New<IccColorSpace>();
    case 0x496E6465:  // "Inde"
    case 0x49000000:  // "I"
      return New<IndexedColorSpace>();
    case 0x53657061:  // "Sepa"
      return New<SeparationColorSpace>();
    case 0x50617474:  // "Patt"
      return New<PatternColorSpace>();
    default:
      break;
  }
  // Compared whole, since its first four bytes are those of DeviceRGB and DeviceGray too.
  if (name == "DeviceN") return New<DeviceNColorSpace>();
  return nullptr;
}

}  // namespace

bool ColorSpaceLoadContext::Enter(const PdfObject* array) {
  if (depth_ >= kMaxColorSpaceNesting) return false;
  for (int32_t i = 0; i < depth_; ++i) {
    // The array was reached again while it is still loading; going on would recurse without end.
    if (path_[i] == array) return false;
  }
  path_[depth_++] = array;
  return true;
}

void ColorSpace::GetDefaultValue(int32_t, float& value, float& min, float& max) const {
  value = 0;
  min = 0;
  max = 1;
}

bool ColorSpace::Load(Document*, const PdfArray*, ColorSpaceLoadContext&) { return true; }

void ColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t,
                                    int32_t) const {
  TranslateByPixel(dest, src, pixels);
}

void ColorSpace::TranslateByPixel(uint8_t* dest, const uint8_t* src, int32_t pixels) const {
  const int32_t n = components_;
  if (n < 1 || n > kMaxColorComponents) return;
  // An Indexed sample is an index and stays as it is; others map 0..255 to 0..1.
  const float scale = family_ == kColorSpaceIndexed ? 1.0f : 1.0f / 255;
  // Runs of equal samples are common in images: each new sample is converted once.
  uint8_t last[kMaxColorComponents];
  uint8_t bgr[3] = {};
  bool haveLast = false;
  // Rows of fewer than three bytes a pixel are walked backwards, so that a row
  // converted in place reads every sample before its bytes are overwritten.
  const bool backwards = n < 3;
  for (int32_t step = 0; step < pixels; ++step) {
    // With n = 1, pixel 2 writes bytes 6 to 8 while samples 0 and 1 are still unread; walked
    // forwards, pixel 0 would overwrite samples 1 and 2 before they are read.
    const int32_t i = backwards ? pixels - 1 - step : step;
    const uint8_t* sample = src + static_cast<size_t>(n) * i;
    if (!haveLast || memcmp(sample, last, static_cast<size_t>(n)) != 0) {
      float components[kMaxColorComponents] = {};
      for (int32_t k = 0; k < n; ++k) components[k] = sample[k] * scale;
      // A copy, because converting in place can overwrite the sample itself.
      memcpy(last, sample, static_cast<size_t>(n));
      haveLast = true;
      float r = 0, g = 0, b = 0;
      if (!GetRGB(components, r, g, b)) r = g = b = 0;
      bgr[0] = ChannelToByte(b);
      bgr[1] = ChannelToByte(g);
      bgr[2] = ChannelToByte(r);
    }
    dest[3 * i] = bgr[0];
    dest[3 * i + 1] = bgr[1];
    dest[3 * i + 2] = bgr[2];
  }
}

void ColorSpace::MakeByteTable(uint8_t* table) const {
  uint8_t samples[256];
  for (int32_t i = 0; i < 256; ++i) samples[i] = static_cast<uint8_t>(i);
  // The table takes 768 bytes, one BGR triple per sample value. samples holds one byte a pixel, so
  // this is for spaces of one component.
  TranslateByPixel(table, samples, 256);
}

void ColorSpace::TranslateByTable(const uint8_t* table, uint8_t* dest, const uint8_t* src,
                                  int32_t pixels) {
  // Backwards, so that a row converted in place reads each sample first.
  for (int32_t i = pixels - 1; i >= 0; --i) {
    // Sample 5 takes its color from table bytes 15 to 17.
    const uint8_t* color = table + 3 * src[i];
    dest[3 * i] = color[0];
    dest[3 * i + 1] = color[1];
    dest[3 * i + 2] = color[2];
  }
}

int32_t ColorSpace::GetValueBufferSize() const {
  if (family_ == kColorSpacePattern) return static_cast<int32_t>(sizeof(PatternValue));
  // One float per component: 16 bytes for CMYK.
  return 4 * components_;
}

// The caller owns the buffer; null means a size of zero or no memory.
uint8_t* ColorSpace::CreateValueBuffer() const {
  int32_t size = GetValueBufferSize();
  if (size <= 0) return nullptr;
  uint8_t* buffer = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
  if (buffer) memset(buffer, 0, static_cast<size_t>(size));
  return buffer;
}

int32_t ColorSpace::SetDefaultValues(float* buffer) const {
  // A pattern's buffer holds a PatternValue, not floats, so none are written to it.
  if (family_ != kColorSpacePattern && buffer) {
    for (int32_t i = 0; i < components_; ++i) {
      float min, max;
      GetDefaultValue(i, buffer[i], min, max);
    }
  }
  return components_;
}

ColorSpace* GetStockColorSpace(int32_t family) {
  // The page module's own stock spaces when it is installed.
  if (ModuleManager* modules = GetModuleManager()) {
    if (PageModule* page = modules->GetPageModule()) {
      // A family the module has no space for falls through to the built-in one.
      if (ColorSpace* space = page->GetStockCS(family)) return space;
    }
  }
  return GetBuiltInStockColorSpace(family);
}

ColorSpace* GetBuiltInStockColorSpace(int32_t family) { return Stock().Get(family); }

ColorSpace* GetStockColorSpaceByName(ByteStringView name) {
  // The short names are the abbreviations PDF allows in inline images.
  if (name == "DeviceRGB" || name == "RGB") return GetStockColorSpace(kColorSpaceDeviceRGB);
  if (name == "DeviceGray" || name == "G") return GetStockColorSpace(kColorSpaceDeviceGray);
  if (name == "DeviceCMYK" || name == "CMYK") return GetStockColorSpace(kColorSpaceDeviceCMYK);
  if (name == "Pattern") return GetStockColorSpace(kColorSpacePattern);
  return nullptr;
}

// The result is either a stock space or a new one the caller owns; ReleaseColorSpace handles both.
ColorSpace* LoadColorSpace(Document* document, const PdfObject* object) {
  ColorSpaceLoadContext context;
  return LoadColorSpace(document, object, context);
}

ColorSpace* LoadColorSpace(Document* document, const PdfObject* object,
                           ColorSpaceLoadContext& context) {
  const PdfObject* direct = object ? object->GetDirect() : nullptr;
  if (!direct) return nullptr;
  if (direct->IsName()) return GetStockColorSpaceByName(direct->GetString());
  const PdfArray* array = direct->AsArray();
  if (!array || array->GetCount() < 1) return nullptr;
  ByteString name = array->GetString(0);
  // [/DeviceRGB] means the same as the bare name.
  if (array->GetCount() == 1) return GetStockColorSpaceByName(name);
  OwnedNew<ColorSpace> space(MakeColorSpace(name));
  if (!space) {
    // A device family followed by stray entries is still that family.
    return GetStockColorSpaceByName(name);
  }
  // Leave pairs only with an Enter that succeeded. On this return the OwnedNew drops the new
  // space.
  if (!context.Enter(array)) return nullptr;
  space->array_ = array;
  bool loaded = space->Load(document, array, context);
  context.Leave();
  return loaded ? space.Release() : nullptr;
}

void ReleaseColorSpace(ColorSpace* space) {
  if (space && !space->IsStock()) Delete(space);
}

ColorSpace* LoadBaseColorSpace(Document* document, const PdfObject* object,
                               ColorSpaceLoadContext& context, bool& owned) {
  // With the document's caches the base is lent by them, shared with every
  // other use of the same array.
  DocPageData* data = context.IsUncached() ? nullptr : GetDocPageData(document);
  if (data) {
    owned = false;
    return data->GetColorSpace(document, object, context);
  }
  ColorSpace* space = LoadColorSpace(document, object, context);
  // A stock space is not the caller's to delete, and null leaves nothing to own.
  owned = space && !space->IsStock();
  return space;
}

void CmykToRgb(float c, float m, float y, float k, float& r, float& g, float& b) {
  // c 0.2 with k 0.3 gives r 0.5; c 0.8 with k 0.5 gives -0.3, which is raised to 0.
  r = 1.0f - (c + k);
  g = 1.0f - (m + k);
  b = 1.0f - (y + k);
  if (r < 0) r = 0;
  if (g < 0) g = 0;
  if (b < 0) b = 0;
}

void CmykToRgb(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t& r, uint8_t& g, uint8_t& b) {
  // The sum is an int and cannot wrap: 100 + 50 gives 105, 200 + 100 gives 0.
  r = c + k < 256 ? static_cast<uint8_t>(255 - c - k) : 0;
  g = m + k < 256 ? static_cast<uint8_t>(255 - m - k) : 0;
  b = y + k < 256 ? static_cast<uint8_t>(255 - y - k) : 0;
}

void RgbToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  if (dest == src) {
    for (int32_t i = 0; i < pixels; ++i) {
      // In place, red has to be saved before blue is written over it; green stays where it is.
      uint8_t t = dest[3 * i];
      dest[3 * i] = dest[3 * i + 2];
      dest[3 * i + 2] = t;
    }
    return;
  }
  for (int32_t i = 0; i < pixels; ++i) {
    dest[3 * i] = src[3 * i + 2];
    dest[3 * i + 1] = src[3 * i + 1];
    dest[3 * i + 2] = src[3 * i];
  }
}

uint8_t ChannelToByte(float value) {
  // The small lift keeps a byte that went through byte / 255 from losing one
  // to rounding on its way back.
  float scaled = value * 255 + 0.0005f;
  if (!(scaled > 0)) return 0;  // NaN too
  if (scaled >= 255) return 255;
  // Cuts off rather than rounds: 0.5 gives 127.5005, hence 127. The checks above keep the cast
  // within a byte's range.
  return static_cast<uint8_t>(scaled);
}

}  // namespace vz
