/*
 * Screens glyph matrices before they reach cache keys or FreeType, and measures mapped boxes.
 */
#include "engine/render/glyph_matrix_check.h"

#include <cmath>

#include "engine/core/geometry/matrix.h"

namespace vz {

bool IsUsableGlyphMatrix(const Matrix& matrix) {
  const float entries[4] = {matrix.a, matrix.b, matrix.c, matrix.d};
  for (float value : entries) {
    if (!std::isfinite(value) || std::fabs(value) > kMaxGlyphMatrixEntry) return false;
  }
  return matrix.GetDeterminant() != 0;
}

void GlyphDeviceExtent(const Matrix& matrix, double w, double h, double& deviceWidth,
                       double& deviceHeight) {
  // Absolute values cover turns and mirrors: for a quarter turn with b = 20, c = -20, a 1 x 2 em
  // box becomes 40 wide and 20 high.
  deviceWidth = std::fabs(matrix.a) * w + std::fabs(matrix.c) * h;
  deviceHeight = std::fabs(matrix.b) * w + std::fabs(matrix.d) * h;
}

}  // namespace vz
