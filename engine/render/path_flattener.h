#ifndef VZ_ENGINE_RENDER_PATH_FLATTENER_H
#define VZ_ENGINE_RENDER_PATH_FLATTENER_H

// Turns a PathData into sub-paths of straight segments for the rasteriser and
// the stroker. Curves are flattened to a tolerance measured in device pixels,
// whether the output is in device space (fills, clips) or in path space
// (strokes, whose pen is mapped afterwards), so a small curve drawn at a large
// scale stays smooth. Points that are not finite once mapped are dropped, and
// curves far larger than the device are split so that only the parts near it
// are flattened finely.

#include "engine/core/geometry/matrix.h"

namespace vz {

class PathData;

// Receives flattened sub-paths.
class VertexSink {
 public:
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  // Closes the current sub-path back to its first point.
  virtual void ClosePath() = 0;

 protected:
  ~VertexSink() = default;
};

// A matrix applied in double precision; identity when made from null.
struct DeviceMap {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  DeviceMap() = default;
  explicit DeviceMap(const Matrix* matrix);
  void Apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + e;
    outY = b * x + d * y + f;
  }
  // The largest stretch of a vector (the matrix's largest singular value).
  double MaxScale() const;
  // The average length of the mapped unit vectors.
  double MeanUnit() const;
  // The inverse map; false (and this unchanged) when there is none.
  bool Invert(DeviceMap& inverse) const;
};

// Device rectangle in double precision (y down).
struct DeviceBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct FlattenOptions {
  DeviceMap map;
  // Output device coordinates (true) or path coordinates (false).
  bool deviceSpace = true;
  // Where output matters, in device pixels (already widened by the caller for
  // pens); curve parts outside it are not flattened finely.
  DeviceBox visible;
};

void FlattenPath(const PathData& path, const FlattenOptions& options, VertexSink& sink);

}  // namespace vz

#endif
