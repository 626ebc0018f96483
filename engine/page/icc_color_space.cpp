/*
 * Converts ICC-based colours, singly or by image row, to device RGB. Load obtains the stream's
 * profile and seeks an alternate space only when that profile is neither sRGB nor backed by a
 * transform. The conversions test the same cases in the same order, so what Load settled on
 * decides the path a colour takes. Load has to succeed first, since it sets the component count
 * and the profile they read.
 */
#include "engine/page/icc_color_space.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/doc_page_data.h"

namespace vz {

namespace {

ColorMgmtModule* GetColorMgmt() {
  ModuleManager* modules = GetModuleManager();
  return modules ? modules->GetColorMgmtModule() : nullptr;
}

ColorSpace* DeviceSpaceFor(int32_t components) {
  return GetStockColorSpace(components == 3   ? kColorSpaceDeviceRGB
                            : components == 4 ? kColorSpaceDeviceCMYK
                                              : kColorSpaceDeviceGray);
}

}  // namespace

bool IccProfile::IsSrgbProfile(const uint8_t* data, uint32_t size) {
  static const char kDescription[] = "sRGB IEC61966-2.1";
  // The size test comes first, so the comparison, which covers bytes 400 to 416, stays inside the
  // data. The string's closing null is left out of it.
  return data && size == 3144 && memcmp(data + 400, kDescription, sizeof(kDescription) - 1) == 0;
}

IccProfile::IccProfile(const uint8_t* data, uint32_t size, int32_t components) {
  // The sRGB path reads three components, so the same bytes declared with N 1 or 4 go to the
  // module instead.
  srgb_ = components == 3 && IsSrgbProfile(data, size);
  if (srgb_ || !data) return;
  if (ColorMgmtModule* module = GetColorMgmt()) {
    transform_ = module->CreateTransform(data, size, components);
  }
}

IccProfile::~IccProfile() {
  if (!transform_) return;
  if (ColorMgmtModule* module = GetColorMgmt()) module->DestroyTransform(transform_);
}

IccColorSpace::~IccColorSpace() {
  if (ownsProfile_) Delete(profile_);
  ReleaseColorSpace(alternate_);
}

bool IccColorSpace::Load(Document* document, const PdfArray* array,
                         ColorSpaceLoadContext& context) {
  const PdfStream* stream = array->GetStream(1);
  const PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict) return false;
  int32_t n = dict->GetInteger("N");
  // The limit guards the fixed arrays: N 8 fills all 16 entries of range_ and all 8 input bytes in
  // GetRGB.
  if (n < 1 || n > kMaxIccComponents) return false;
  SetComponentCount(n);
  const PdfArray* range = dict->GetArray("Range");
  for (int32_t i = 0; i < 2 * n; ++i) {
    // Missing entries alternate 0 and 1, one such pair per component: N 3 with a Range of only two
    // numbers keeps those and gets 0 1 0 1 for the rest.
    range_[i] = range && i < range->GetCount() ? range->GetNumber(i) : static_cast<float>(i % 2);
  }

  StreamAccess access;
  access.LoadAllData(stream);
  if (DocPageData* data = GetDocPageData(document)) {
    profile_ = data->GetIccProfile(stream, access.GetData(), access.GetSize(), n);
  } else {
    profile_ = New<IccProfile>(access.GetData(), access.GetSize(), n);
    ownsProfile_ = profile_ != nullptr;
  }
  if (!profile_) return false;
  if (profile_->IsSrgb() || profile_->GetTransform()) return true;

  if (const PdfObject* alternate = dict->GetElementValue("Alternate")) {
    alternate_ = LoadColorSpace(document, alternate, context);
    // An alternate that cannot take N components is no alternate.
    if (alternate_ && alternate_->CountComponents() != n) {
      ReleaseColorSpace(alternate_);
      alternate_ = nullptr;
    }
  }
  // N of 2, or of 5 to 8, ends up with DeviceGray here.
  if (!alternate_) alternate_ = DeviceSpaceFor(n);
  return alternate_ != nullptr;
}

bool IccColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  if (profile_ && profile_->IsSrgb()) {
    r = c[0];
    g = c[1];
    b = c[2];
    return true;
  }
  if (profile_ && profile_->GetTransform()) {
    ColorMgmtModule* module = GetColorMgmt();
    if (!module) return false;
    uint8_t in[kMaxIccComponents];
    uint8_t bgr[3] = {};
    // The transform works on bytes, so a single colour is cut to 8 bits per channel, as image
    // samples are.
    for (int32_t i = 0; i < CountComponents(); ++i) in[i] = ChannelToByte(c[i]);
    module->Translate(profile_->GetTransform(), bgr, in, 1);
    r = bgr[2] / 255.0f;
    g = bgr[1] / 255.0f;
    b = bgr[0] / 255.0f;
    return true;
  }
  return alternate_ && alternate_->GetRGB(c, r, g, b);
}

void IccColorSpace::TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                       int32_t width, int32_t height) const {
  if (profile_ && profile_->IsSrgb()) {
    RgbToBgrLine(dest, src, pixels);
  } else if (profile_ && profile_->GetTransform()) {
    if (ColorMgmtModule* module = GetColorMgmt()) {
      module->Translate(profile_->GetTransform(), dest, src, pixels);
    }
  } else if (alternate_) {
    alternate_->TranslateImageLine(dest, src, pixels, width, height);
  } else {
    memset(dest, 0, 3 * static_cast<size_t>(pixels));
  }
}

}  // namespace vz
