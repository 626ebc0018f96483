#ifndef VZ_ENGINE_RENDER_PATCH_SHADING_H
#define VZ_ENGINE_RENDER_PATCH_SHADING_H

// The curves of patch meshes in power-basis form, for splitting patches.

#include "engine/core/geometry/point.h"

namespace vz {

// x(t) = x[0] t^3 + x[1] t^2 + x[2] t + x[3], y likewise, for t in 0..1.
struct PatchCurve {
  float x[4] = {};
  float y[4] = {};
};

// From four Bezier points.
void BezierToPowerBasis(const FloatPoint* points, PatchCurve& curve);
// The curve over 0..1/2 and over 1/2..1, each again over 0..1.
void PatchCurveHalves(const PatchCurve& curve, PatchCurve& first, PatchCurve& second);
// The Coons surface's curve halfway between c0 and c1, whose ends the cross
// curves d0 (from c0's start to c1's start) and d1 join.
PatchCurve MiddleCurve(const PatchCurve& c0, const PatchCurve& c1, const PatchCurve& d0,
                       const PatchCurve& d1);
// |x(1) - x(0)| + |y(1) - y(0)|.
float CurveSpan(const PatchCurve& curve);
void PowerBasisToBezier(const PatchCurve& curve, FloatPoint* points);
// The largest difference of the three channels.
int ColorStep(const int* a, const int* b);

}  // namespace vz

#endif
