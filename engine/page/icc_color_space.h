#ifndef VZ_ENGINE_PAGE_ICC_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_ICC_COLOR_SPACE_H

// ICCBased: an sRGB profile passes colours through; any other profile goes
// through the colour-management module's transform when one is installed,
// else through the alternate space (or the device space for N).

#include <cstdint>

#include "engine/page/color_space.h"

namespace vz {

class PdfStream;

// What the engine knows of one ICC profile.
class IccProfile {
 public:
  // From the profile's bytes: sRGB when they are the standard sRGB profile,
  // else a transform from the colour-management module (none without one).
  IccProfile(const uint8_t* data, uint32_t size, int32_t components);
  ~IccProfile();
  IccProfile(const IccProfile&) = delete;
  IccProfile& operator=(const IccProfile&) = delete;

  bool IsSrgb() const { return srgb_; }
  void* GetTransform() const { return transform_; }

  // The standard sRGB profile: 3144 bytes with its description at offset 400.
  static bool IsSrgbProfile(const uint8_t* data, uint32_t size);

 private:
  bool srgb_ = false;
  void* transform_ = nullptr;
};

class IccColorSpace : public ColorSpace {
 public:
  IccColorSpace() : ColorSpace(kColorSpaceICCBased, 0) {}
  ~IccColorSpace() override;

  bool GetRGB(const float* components, float& r, float& g, float& b) const override;
  void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t width,
                          int32_t height) const override;
  bool IsPlainRGB() const override { return profile_ && profile_->IsSrgb(); }

  const ColorSpace* GetAlternate() const { return alternate_; }
  const float* GetRange() const { return range_; }

 protected:
  // Needs a stream with N of 1 to 8; an sRGB profile needs N 3, and an
  // alternate of another component count gives way to the device space.
  bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context) override;

 private:
  static constexpr int32_t kMaxIccComponents = 8;

  float range_[2 * kMaxIccComponents] = {};
  // Lent by the document's cache; owned only for a space without one.
  IccProfile* profile_ = nullptr;
  bool ownsProfile_ = false;
  ColorSpace* alternate_ = nullptr;  // owned (stock spaces are never released)
};

}  // namespace vz

#endif
