#ifndef VZ_ENGINE_RENDER_PATH_RASTERIZER_H
#define VZ_ENGINE_RENDER_PATH_RASTERIZER_H

// Anti-aliased coverage of filled and stroked paths, handed out row span by
// row span. Coverage is 0..255 with 256 sub-pixel levels per pixel edge.
// Everything is clipped to a device box before it reaches the scanline
// rasteriser, and the rasteriser's memory is bounded: a path whose edges need
// more cells than it may hold is rasterised again band by band.

#include <cstdint>

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"

namespace vz {

class GraphState;
class PathData;

class CoverageSink {
 public:
  // length > 0 pixels of row y from x on, all inside the box given.
  virtual void Render(int y, int x, int length, const uint8_t* covers) = 0;

 protected:
  ~CoverageSink() = default;
};

// The path mapped by the matrix (null: as it is), non-zero or even-odd.
void RasterizeFill(const PathData& path, const Matrix* matrix, bool nonZero, const IntRect& box,
                   CoverageSink& sink);

// The path stroked with the line style in path space, the pen mapped with the
// path. No stroke is thinner than one device pixel on average.
void RasterizeStroke(const PathData& path, const Matrix* matrix, const GraphState& style,
                     const IntRect& box, CoverageSink& sink);

}  // namespace vz

#endif
