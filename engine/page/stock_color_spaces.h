#ifndef VZ_ENGINE_PAGE_STOCK_COLOR_SPACES_H
#define VZ_ENGINE_PAGE_STOCK_COLOR_SPACES_H

// The four spaces that need no loading: DeviceGray, DeviceRGB, DeviceCMYK and
// Pattern without an underlying space. The page module owns one set; the
// engine keeps another for use before a page module exists. Neither is ever
// released through ReleaseColorSpace.

#include <cstdint>

#include "engine/page/device_color_space.h"
#include "engine/page/pattern_color_space.h"

namespace vz {

class StockColorSpaces {
 public:
  StockColorSpaces();
  StockColorSpaces(const StockColorSpaces&) = delete;
  StockColorSpaces& operator=(const StockColorSpaces&) = delete;

  // The space of family 1, 2, 3 or 11; null for any other code.
  ColorSpace* Get(int32_t family);

 private:
  DeviceColorSpace gray_;
  DeviceColorSpace rgb_;
  DeviceColorSpace cmyk_;
  PatternColorSpace pattern_;
};

}  // namespace vz

#endif
