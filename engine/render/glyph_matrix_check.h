#ifndef VZ_ENGINE_RENDER_GLYPH_MATRIX_CHECK_H
#define VZ_ENGINE_RENDER_GLYPH_MATRIX_CHECK_H

// Which glyph matrices (one em to device pixels, translation ignored) may make
// a mask. A singular matrix squeezes the glyph to a line or a point, which
// covers nothing; non-finite entries come from broken content; and no mask may
// grow past a few thousand pixels a side, whatever the content asks.

#include <cstdint>

namespace vz {

class Matrix;

// The longest side of any glyph mask, in device pixels.
constexpr int32_t kMaxGlyphMaskPixels = 2048;

// Largest |a|, |b|, |c| or |d| accepted: the cache key scales entries by 10000
// and FreeType's transform by 1024, both in 32 bits.
constexpr float kMaxGlyphMatrixEntry = 100000.0f;

// The 2 x 2 part is finite, within kMaxGlyphMatrixEntry and not singular.
bool IsUsableGlyphMatrix(const Matrix& matrix);

// The device width and height of a box of w x h em under the matrix (the box
// of its four mapped corners).
void GlyphDeviceExtent(const Matrix& matrix, double w, double h, double& deviceWidth,
                       double& deviceHeight);

}  // namespace vz

#endif
