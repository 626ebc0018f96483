/*
 * Turns an index into the bytes of a lookup entry, scales them to the base space's ranges and lets
 * that space produce the colour. Load gathers the base, its ranges, the highest index and the
 * table; image lines then use just the palette prepared at its end.
 */
#include "engine/page/indexed_color_space.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/geometry/numbers.h"

namespace vz {

IndexedColorSpace::~IndexedColorSpace() {
  if (ownsBase_) ReleaseColorSpace(base_);
}

bool IndexedColorSpace::Load(Document* document, const PdfArray* array,
                             ColorSpaceLoadContext& context) {
  // base_ and its ownership flag are stored at once, so the destructor also cleans up after the
  // failures below.
  base_ = LoadBaseColorSpace(document, array->GetElement(1), context, ownsBase_);
  if (!base_) return false;
  ColorSpaceFamily family = base_->GetFamily();
  if (family == kColorSpacePattern || family == kColorSpaceIndexed) return false;
  baseComponents_ = base_->CountComponents();
  // This count bounds the loops over baseMin_, baseMax_ and the component buffer in GetRGB, all of
  // fixed size.
  if (baseComponents_ < 1 || baseComponents_ > kMaxColorComponents) return false;
  for (int32_t i = 0; i < baseComponents_; ++i) {
    float value;
    base_->GetDefaultValue(i, value, baseMin_[i], baseMax_[i]);
  }
  hival_ = array->GetInteger(2);

  const PdfObject* table = array->GetElementValue(3);
  // A missing or unreadable table leaves lookup_ empty and loading still succeeds.
  if (table && table->IsString()) {
    lookup_ = table->GetString();
  } else if (table && table->IsStream()) {
    StreamAccess access;
    if (access.LoadAllData(table) && access.GetSize() <= INT32_MAX) {
      lookup_ = ByteString(ByteStringView(access.GetData(), static_cast<int32_t>(access.GetSize())));
    }
  }

  // Comes last because a colour conversion reads all the fields set above.
  MakeByteTable(palette_);
  return true;
}

bool IndexedColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  if (hival_ < 0) return false;
  int32_t index = SaturateToInt32(c[0]);
  if (index < 0) index = 0;
  if (index > hival_) index = hival_;
  // In 64 bits, since hival_ comes from the file and index + 1 could overflow. Index 2 with 3
  // components needs 9 bytes and reads bytes 6 to 8.
  int64_t end = (static_cast<int64_t>(index) + 1) * baseComponents_;
  if (end > lookup_.GetLength()) {
    r = g = b = 0;
    return false;
  }
  const uint8_t* entry =
      reinterpret_cast<const uint8_t*>(lookup_.AsView().data()) + index * baseComponents_;
  float components[kMaxColorComponents] = {};
  for (int32_t i = 0; i < baseComponents_; ++i) {
    // Byte 0 gives the minimum and 255 the maximum; 51 in -100..100 gives 51 * 200 / 255 - 100 =
    // -60.
    components[i] = entry[i] * (baseMax_[i] - baseMin_[i]) * (1.0f / 255) + baseMin_[i];
  }
  return base_->GetRGB(components, r, g, b);
}

void IndexedColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                           int32_t, int32_t) const {
  TranslateByTable(palette_, dest, src, pixels);
}

}  // namespace vz
