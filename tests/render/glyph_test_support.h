#ifndef VZ_TESTS_RENDER_GLYPH_TEST_SUPPORT_H
#define VZ_TESTS_RENDER_GLYPH_TEST_SUPPORT_H

// Fonts, glyph matrices and mask measurements for the glyph and text tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/geometry/matrix.h"
#include "engine/render/glyph_bitmap.h"
#include "engine/render/render_module.h"
#include "tests/page/font_test_support.h"

namespace vz_test {

// A glyph matrix: one em to device pixels, y up.
inline vz::Matrix GlyphMatrix(float a, float b, float c, float d) {
  vz::Matrix m;
  m.Set(a, b, c, d, 0, 0);
  return m;
}

// Ink of a Mask8 or Mask1: bytes (or set bits) above a threshold.
struct MaskInk {
  int64_t sum = 0;  // coverage bytes, or 255 per set bit
  int32_t count = 0;
  int32_t left = 0, top = 0, right = -1, bottom = -1;  // ink box in mask pixels, inclusive
};

inline MaskInk MeasureInk(vz::Bitmap* mask, int threshold = 0) {
  MaskInk ink;
  ink.left = mask->GetWidth();
  ink.top = mask->GetHeight();
  for (int y = 0; y < mask->GetHeight(); ++y) {
    const uint8_t* row = mask->GetScanline(y);
    for (int x = 0; x < mask->GetWidth(); ++x) {
      const int value =
          mask->GetBPP() == 1 ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
      if (value <= threshold) continue;
      ink.sum += value;
      ++ink.count;
      if (x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (y < ink.top) ink.top = y;
      if (y > ink.bottom) ink.bottom = y;
    }
  }
  return ink;
}

// Every byte of a Mask8 equals value.
inline bool AllBytes(vz::Bitmap* mask, uint8_t value) {
  for (int y = 0; y < mask->GetHeight(); ++y)
    for (int x = 0; x < mask->GetWidth(); ++x)
      if (mask->GetScanline(y)[x] != value) return false;
  return true;
}

class GlyphTest : public FontTest {
 protected:
  // With the render module, whose global data keeps the glyph caches of fonts
  // of no document.
  void SetUp() override {
    FontTest::SetUp();
    ASSERT_TRUE(vz::CreateRenderModule(vz::GetModuleManager()));
  }
  // A standard font without a program of its own: the built-in substitute.
  vz::Font* StandardFont(const std::string& baseFont) {
    return LoadFontText("<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " >>");
  }
  // A CID font of the collection without a program, so without a face once an
  // external provider is installed: its glyph values are characters.
  vz::Font* FacelessCidFont(const std::string& baseFont, const std::string& ordering) {
    return LoadFontText(
        "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
            " /Encoding /Identity-H /DescendantFonts [2 0 R] >>",
        "2 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + baseFont +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering +
            ") /Supplement 2 >> >>\nendobj\n");
  }
};

}  // namespace vz_test

#endif
