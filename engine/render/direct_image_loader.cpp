// The direct road for upright 8-bit images without masks: rows are decoded
// once, in order, and sampled by nearest neighbour straight into a bitmap of
// only the visible device rectangle, so the image never exists decoded whole.

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/codec/flate_scanline_decoder.h"
#include "engine/core/codec/jpeg_module.h"
#include "engine/core/codec/scanline_decoder.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/color_space.h"
#include "engine/page/general_state.h"
#include "engine/page/image_object.h"
#include "engine/render/image_render.h"

namespace vz {

namespace {

struct ColorSpaceReleaser {
  void operator()(ColorSpace* space) const { ReleaseColorSpace(space); }
};
using OwnedColorSpace = ScopedOwner<ColorSpace, ColorSpaceReleaser>;

// Where sampling reads rows: a decoder, or the decoded data itself. A row
// that is not there (short data, a decoder failure) is null.
class RowSource {
 public:
  RowSource(const uint8_t* data, uint32_t size, uint32_t rowBytes, ScanlineDecoder* decoder)
      : data_(data), size_(size), rowBytes_(rowBytes), decoder_(decoder) {}
  const uint8_t* Row(int row) {
    if (decoder_) return decoder_->GetScanline(row);
    const uint64_t end = (static_cast<uint64_t>(row) + 1) * rowBytes_;
    return end <= size_ ? data_ + end - rowBytes_ : nullptr;
  }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t rowBytes_;
  ScanlineDecoder* decoder_;
};

// The decoder for the filter left over, or null (no filter: rows come from
// the data; another filter: the image does not qualify, answered by ok).
ScanlineDecoder* CreateDecoder(const ByteString& filter, bool& ok) {
  ok = true;
  if (filter.IsEmpty()) return nullptr;
  if (filter == "FlateDecode") return CreateFlateScanlineDecoder();
  if (filter == "DCTDecode") {
    ModuleManager* modules = GetModuleManager();
    JpegModule* jpeg = modules ? modules->GetJpegModule() : nullptr;
    if (jpeg) return jpeg->CreateDecoder();
  }
  ok = false;
  return nullptr;
}

bool IsOpaque(const ImageObject* image) {
  const GeneralState* general = image->generalState.Get();
  return !general || general->fillAlpha >= 1;
}

}  // namespace

bool IsDirectColorSpace(const ColorSpace* space) {
  if (!space) return false;
  switch (space->GetFamily()) {
    case kColorSpaceDeviceGray:
    case kColorSpaceDeviceRGB:
    case kColorSpaceDeviceCMYK:
    case kColorSpaceCalGray:
    case kColorSpaceCalRGB:
      return true;
    case kColorSpaceIndexed:
      return IsDirectColorSpace(space->GetBaseSpace());
    default:
      return false;
  }
}

Bitmap* DirectImageLoader(const ImageObject* image, const Matrix& m, const IntRect& clip,
                          int& left, int& top) {
  // Only an image upright to within half a pixel: a sheared one sampled
  // upright would show the wrong pixels.
  if (!(m.b > -0.5f && m.b < 0.5f && m.c > -0.5f && m.c < 0.5f) || m.a == 0 || m.d == 0)
    return nullptr;
  if (!IsOpaque(image)) return nullptr;
  const ImageDescriptor* descriptor = image->GetDescriptor();
  PdfStream* stream = descriptor ? descriptor->GetStream() : nullptr;
  const PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict || descriptor->IsMask()) return nullptr;
  const IntRect box = m.GetUnitRect().GetOuterRect();
  IntRect area = box;
  area.Intersect(clip);
  if (area.IsEmpty()) return nullptr;
  if (dict->GetInteger("BitsPerComponent") != 8 || dict->KeyExist("SMask") ||
      dict->KeyExist("Mask") || dict->KeyExist("Decode")) {
    return nullptr;
  }
  const int imageWidth = descriptor->GetWidth(), imageHeight = descriptor->GetHeight();
  if (imageWidth <= 0 || imageHeight <= 0) return nullptr;
  const PdfObject* spaceObject = dict->GetElementValue("ColorSpace");
  if (!spaceObject) return nullptr;
  OwnedColorSpace space(LoadColorSpace(descriptor->GetDocument(), spaceObject));
  if (!IsDirectColorSpace(space.Get())) return nullptr;
  const int components = space->CountComponents();
  if (components <= 0 || components > 4) return nullptr;
  const uint64_t rowBytes = static_cast<uint64_t>(imageWidth) * components;
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(imageHeight);
  if (rowBytes > UINT32_MAX) return nullptr;

  StreamAccess access;
  if (!access.LoadAllData(stream, false, imageBytes <= UINT32_MAX ? static_cast<uint32_t>(imageBytes) : 0,
                          true)) {
    return nullptr;
  }
  bool ok = false;
  OwnedNew<ScanlineDecoder> decoder(CreateDecoder(access.GetImageFilter(), ok));
  if (!ok || (!decoder && !access.GetImageFilter().IsEmpty())) return nullptr;
  if (decoder) {
    if (!decoder->Create(access.GetData(), access.GetSize(), imageWidth, imageHeight, components,
                         8, access.GetImageParams())) {
      return nullptr;
    }
    // The data decides the rows' real shape; rows of another size than the
    // dictionary's are left to the general road, which pads them.
    int width = imageWidth, height = imageHeight, decodedComponents = components, bits = 8;
    uint32_t flags = 0;
    decoder->GetInfo(width, height, decodedComponents, bits, flags);
    if (width != imageWidth || decodedComponents != components || bits != 8) return nullptr;
  }

  const int64_t boxWidth = box.Width(), boxHeight = box.Height();
  const int resultWidth = static_cast<int>(area.Width());
  const int resultHeight = static_cast<int>(area.Height());
  OwnedNew<Bitmap> result(New<Bitmap>());
  if (!result || !result->Create(resultWidth, resultHeight, BitmapFormat::Rgb)) return nullptr;
  // Rows the data cannot give stay white, as in the general road.
  result->Clear(0xFFFFFFFF);
  OwnedBytes samples(static_cast<uint8_t*>(
      MemAlloc(static_cast<size_t>(resultWidth) * static_cast<size_t>(components))));
  OwnedMemory<int32_t> columns(static_cast<int32_t*>(
      MemAlloc(static_cast<size_t>(resultWidth) * sizeof(int32_t))));
  if (!samples || !columns) return nullptr;
  const bool flipX = m.a < 0, flipY = m.d > 0;
  const int64_t offsetX = area.left - box.left, offsetY = area.top - box.top;
  for (int k = 0; k < resultWidth; ++k) {
    const int64_t x = flipX ? boxWidth - 1 - (offsetX + k) : offsetX + k;
    columns.Get()[k] = static_cast<int32_t>(x * imageWidth / boxWidth);
  }
  const bool plainRgb = space->IsPlainRGB();
  RowSource rows(access.GetData(), access.GetSize(), static_cast<uint32_t>(rowBytes),
                 decoder.Get());
  // Image rows in increasing order: bottom up when the image is upside down.
  for (int i = 0; i < resultHeight; ++i) {
    const int r = flipY ? resultHeight - 1 - i : i;
    const int64_t y = flipY ? boxHeight - 1 - (offsetY + r) : offsetY + r;
    const uint8_t* src = rows.Row(static_cast<int>(y * imageHeight / boxHeight));
    if (!src) break;
    uint8_t* dest = result->GetScanline(r);
    if (plainRgb) {
      for (int k = 0; k < resultWidth; ++k) {
        const uint8_t* p = src + static_cast<int64_t>(columns.Get()[k]) * 3;
        dest[k * 3] = p[2];
        dest[k * 3 + 1] = p[1];
        dest[k * 3 + 2] = p[0];
      }
      continue;
    }
    uint8_t* s = samples.Get();
    for (int k = 0; k < resultWidth; ++k) {
      std::memcpy(s + k * components, src + static_cast<int64_t>(columns.Get()[k]) * components,
                  static_cast<size_t>(components));
    }
    space->TranslateImageLine(dest, s, resultWidth, imageWidth, imageHeight);
  }
  left = area.left;
  top = area.top;
  return result.Release();
}

}  // namespace vz
