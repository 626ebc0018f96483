#ifndef VZ_ENGINE_PAGE_COLOR_SPACE_H
#define VZ_ENGINE_PAGE_COLOR_SPACE_H

// Colour spaces: every colour the engine paints starts as components in one
// of eleven families and ends as device RGB, one colour at a time as floats or
// whole image rows as B,G,R bytes. There is no colour management: the device
// and Cal spaces pass their values through, CMYK is the simple complement, Lab
// has a fixed conversion to sRGB, and ICCBased spaces are sRGB or their
// alternate.
//
// A space that does not fit what the engine holds (more than 16 components,
// 8 for ICCBased) or that refers back to itself through its bases and
// alternates is refused at load.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class Document;
class PdfArray;
class PdfObject;

enum ColorSpaceFamily : int32_t {
  kColorSpaceDeviceGray = 1,
  kColorSpaceDeviceRGB = 2,
  kColorSpaceDeviceCMYK = 3,
  kColorSpaceCalGray = 4,
  kColorSpaceCalRGB = 5,
  kColorSpaceLab = 6,
  kColorSpaceICCBased = 7,
  kColorSpaceSeparation = 8,
  kColorSpaceDeviceN = 9,
  kColorSpaceIndexed = 10,
  kColorSpacePattern = 11,
};

// The components of one colour fit in this many floats.
constexpr int32_t kMaxColorComponents = 16;
// Spaces built on spaces (bases, alternates) nest at most this deep.
constexpr int32_t kMaxColorSpaceNesting = 16;

// Tracks one load through the spaces it is built on, so that a space that
// refers to itself is refused instead of loading for ever.
class ColorSpaceLoadContext {
 public:
  // False when the array is already being loaded further up or the nesting is
  // too deep; otherwise it is entered and must be left again.
  bool Enter(const PdfObject* array);
  void Leave() { --depth_; }

  // A space loaded from a temporary copy (an inline image's dictionary) must
  // not lend its bases from the document's cache, which finds spaces by the
  // address of their array: the copy's arrays go with it, and a later array
  // at the same address would find a stale space.
  void SetUncached() { uncached_ = true; }
  bool IsUncached() const { return uncached_; }

 private:
  const PdfObject* path_[kMaxColorSpaceNesting] = {};
  int32_t depth_ = 0;
  bool uncached_ = false;
};

class ColorSpace {
 public:
  virtual ~ColorSpace() = default;
  ColorSpace(const ColorSpace&) = delete;
  ColorSpace& operator=(const ColorSpace&) = delete;

  ColorSpaceFamily GetFamily() const { return family_; }
  int32_t CountComponents() const { return components_; }
  // The array the space was loaded from (null for stock spaces).
  const PdfArray* GetArray() const { return array_; }
  // One of the four spaces that live as long as the engine.
  bool IsStock() const { return stock_; }

  // Default value and range of one component: 0 in 0..1 unless the family
  // says otherwise.
  virtual void GetDefaultValue(int32_t component, float& value, float& min, float& max) const;
  // One colour to R, G, B (nominally 0..1). False when it cannot be
  // converted; nothing is painted with it then.
  virtual bool GetRGB(const float* components, float& r, float& g, float& b) const = 0;
  // A row of 8-bit samples (a component count of bytes per pixel, one index
  // byte for Indexed) to B,G,R triples. Width and height are only handed on
  // to an alternate. A pixel that cannot be converted is black.
  virtual void TranslateImageLine(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                  int32_t width, int32_t height) const;
  // The base of an Indexed space; null for every other family.
  virtual const ColorSpace* GetBaseSpace() const { return nullptr; }

  // DeviceRGB, and ICCBased with an sRGB profile.
  virtual bool IsPlainRGB() const { return family_ == kColorSpaceDeviceRGB; }

  // Bytes of a ColorValue buffer for this space.
  int32_t GetValueBufferSize() const;
  // A zero-filled buffer of that size (MemFree it), or null without memory.
  uint8_t* CreateValueBuffer() const;
  // Stores every component's default value (not for Pattern buffers);
  // returns the component count.
  int32_t SetDefaultValues(float* buffer) const;

 protected:
  // Reads the family's parameters from the defining array; false refuses
  // the space.
  virtual bool Load(Document* document, const PdfArray* array, ColorSpaceLoadContext& context);

  ColorSpace(ColorSpaceFamily family, int32_t components)
      : family_(family), components_(components) {}

  void SetComponentCount(int32_t components) { components_ = components; }
  // The generic row conversion: each byte as a float (Indexed: the index
  // itself, else byte / 255) through GetRGB.
  void TranslateByPixel(uint8_t* dest, const uint8_t* src, int32_t pixels) const;

  // For spaces of one component: the B,G,R of each of the 256 byte samples
  // (by the generic conversion), and rows converted through such a table.
  static constexpr int32_t kByteTableSize = 256 * 3;
  void MakeByteTable(uint8_t* table) const;
  static void TranslateByTable(const uint8_t* table, uint8_t* dest, const uint8_t* src,
                               int32_t pixels);

 private:
  friend ColorSpace* LoadColorSpace(Document*, const PdfObject*, ColorSpaceLoadContext&);
  friend class StockColorSpaces;

  ColorSpaceFamily family_;
  int32_t components_;
  const PdfArray* array_ = nullptr;
  bool stock_ = false;
};

// The stock space for DeviceGray, DeviceRGB, DeviceCMYK or Pattern (without
// an underlying space); null for any other family.
ColorSpace* GetStockColorSpace(int32_t family);
// The engine's own stock spaces, which the page module hands out as its own.
ColorSpace* GetBuiltInStockColorSpace(int32_t family);
// "DeviceRGB"/"RGB", "DeviceGray"/"G", "DeviceCMYK"/"CMYK", "Pattern"; else null.
ColorSpace* GetStockColorSpaceByName(ByteStringView name);

// A space from its name or array: a stock space (never released), a new
// space that the caller releases with ReleaseColorSpace, or null when the
// object names no space that loads.
ColorSpace* LoadColorSpace(Document* document, const PdfObject* object);
ColorSpace* LoadColorSpace(Document* document, const PdfObject* object,
                           ColorSpaceLoadContext& context);
// Deletes a loaded space; null and the stock spaces are left alone.
void ReleaseColorSpace(ColorSpace* space);

// The space an Indexed or Pattern space is built on: lent by the document's
// resource cache when it has one; otherwise loaded for the caller, which then
// owns it (owned is set).
ColorSpace* LoadBaseColorSpace(Document* document, const PdfObject* object,
                               ColorSpaceLoadContext& context, bool& owned);

// The simple complement: r = 1 - (c + k) and so on, raised to 0 (no upper clamp).
void CmykToRgb(float c, float m, float y, float k, float& r, float& g, float& b);
// The same on bytes: r = 255 - c - k when c + k < 256, else 0.
void CmykToRgb(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t& r, uint8_t& g, uint8_t& b);
// R,G,B triples to B,G,R; dest may be src.
void RgbToBgrLine(uint8_t* dest, const uint8_t* src, int32_t pixels);

// A float colour channel (nominally 0..1) as a byte: truncated, clamped to
// 0..255, NaN as 0.
uint8_t ChannelToByte(float value);

}  // namespace vz

#endif
