// Coons and tensor-product patch meshes, drawn by splitting each patch until
// a piece is under two pixels along its sides or nearly one colour, and
// filling every piece as one outline of four Bezier curves. A Coons piece is
// split through its boundary curves; a tensor piece through its sixteen
// control points, whose inner four shape its inside.

#include "engine/render/patch_shading.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/bitmap/bitmap.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/mesh_stream_reader.h"
#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/shading_color.h"
#include "engine/render/shading_render.h"

namespace vz {

namespace {

// Halvings along either parameter before a piece is filled as it is.
constexpr int32_t kMaxPatchDepth = 30;

struct PatchContext {
  int colors[4][3];
  PathData path;
  BitmapDevice device;
  uint32_t alpha;
};

struct PatchColor {
  int c[3];
};

float At(const float* k, float t) { return ((k[0] * t + k[1]) * t + k[2]) * t + k[3]; }

void BezierAxis(float p0, float p1, float p2, float p3, float* k) {
  k[0] = -p0 + 3 * p1 - 3 * p2 + p3;
  k[1] = 3 * p0 - 6 * p1 + 3 * p2;
  k[2] = 3 * p1 - 3 * p0;
  k[3] = p0;
}

void HalfAxis(const float* k, float* first, float* second) {
  first[0] = k[0] / 8;
  first[1] = k[1] / 4;
  first[2] = k[2] / 2;
  first[3] = k[3];
  second[0] = k[0] / 8;
  second[1] = 3 * k[0] / 8 + k[1] / 4;
  second[2] = 3 * k[0] / 8 + k[1] / 2 + k[2] / 2;
  second[3] = k[0] / 8 + k[1] / 4 + k[2] / 2 + k[3];
}

void MiddleAxis(const float* c0, const float* c1, const float* d0, const float* d1,
                float* middle) {
  middle[0] = (c0[0] + c1[0]) / 2;
  middle[1] = (c0[1] + c1[1]) / 2;
  middle[3] = At(d0, 0.5f);
  middle[2] = (c0[2] + c1[2]) / 2 + At(d1, 0.5f) - At(d0, 0.5f) - (d1[3] + At(d1, 1)) / 2 +
              (d0[3] + At(d0, 1)) / 2;
}

PatchColor Corner(const PatchContext& context, int64_t U, int64_t V, int64_t i, int64_t j) {
  PatchColor color;
  for (int k = 0; k < 3; ++k) {
    const int64_t c0 = context.colors[0][k], c1 = context.colors[1][k];
    const int64_t c2 = context.colors[2][k], c3 = context.colors[3][k];
    const int64_t g = (c3 - c0) * i / U;
    const int64_t h = ((c2 - c1) * i / U + c1 - c0 - g) * j / V;
    color.c[k] = static_cast<int>(c0 + g + h);
  }
  return color;
}

}  // namespace

void BezierToPowerBasis(const FloatPoint* points, PatchCurve& curve) {
  BezierAxis(points[0].x, points[1].x, points[2].x, points[3].x, curve.x);
  BezierAxis(points[0].y, points[1].y, points[2].y, points[3].y, curve.y);
}

void PatchCurveHalves(const PatchCurve& curve, PatchCurve& first, PatchCurve& second) {
  HalfAxis(curve.x, first.x, second.x);
  HalfAxis(curve.y, first.y, second.y);
}

PatchCurve MiddleCurve(const PatchCurve& c0, const PatchCurve& c1, const PatchCurve& d0,
                       const PatchCurve& d1) {
  PatchCurve middle;
  MiddleAxis(c0.x, c1.x, d0.x, d1.x, middle.x);
  MiddleAxis(c0.y, c1.y, d0.y, d1.y, middle.y);
  return middle;
}

float CurveSpan(const PatchCurve& curve) {
  return std::fabs(At(curve.x, 1) - curve.x[3]) + std::fabs(At(curve.y, 1) - curve.y[3]);
}

void PowerBasisToBezier(const PatchCurve& curve, FloatPoint* points) {
  const float* x = curve.x;
  const float* y = curve.y;
  points[0] = {x[3], y[3]};
  points[1] = {x[3] + x[2] / 3, y[3] + y[2] / 3};
  points[2] = {x[3] + 2 * x[2] / 3 + x[1] / 3, y[3] + 2 * y[2] / 3 + y[1] / 3};
  points[3] = {x[0] + x[1] + x[2] + x[3], y[0] + y[1] + y[2] + y[3]};
}

int ColorStep(const int* a, const int* b) {
  int step = 0;
  for (int k = 0; k < 3; ++k) {
    const int d = std::abs(a[k] - b[k]);
    if (d > step) step = d;
  }
  return step;
}

namespace {

// A Coons piece, bounded by its four curves: 0 and 1 along u (at v 0 and
// v 1), 2 and 3 along v (at u 0 and u 1).
struct CoonsPiece {
  PatchCurve curves[4];

  bool IsSmall() const {
    for (const PatchCurve& curve : curves)
      if (!(CurveSpan(curve) < 2.0f)) return false;
    return true;
  }
  // Along u (halved 0: curves 0 and 1 are halved, and the middle curve
  // between 2 and 3 bounds the halves) or along v (halved 2).
  void Split(int halved, CoonsPiece& low, CoonsPiece& high) const {
    const int across = 2 - halved;
    PatchCurveHalves(curves[halved], low.curves[halved], high.curves[halved]);
    PatchCurveHalves(curves[halved + 1], low.curves[halved + 1], high.curves[halved + 1]);
    const PatchCurve middle =
        MiddleCurve(curves[across], curves[across + 1], curves[halved], curves[halved + 1]);
    low.curves[across] = curves[across];
    low.curves[across + 1] = middle;
    high.curves[across] = middle;
    high.curves[across + 1] = curves[across + 1];
  }
  void SplitU(CoonsPiece& low, CoonsPiece& high) const { Split(0, low, high); }
  void SplitV(CoonsPiece& low, CoonsPiece& high) const { Split(2, low, high); }
  // quarters[du][dv]: every curve and both middle curves halved.
  void SplitBoth(CoonsPiece quarters[2][2]) const {
    PatchCurve half[4][2];
    for (int i = 0; i < 4; ++i) PatchCurveHalves(curves[i], half[i][0], half[i][1]);
    PatchCurve middleV[2], middleU[2];
    PatchCurveHalves(MiddleCurve(curves[0], curves[1], curves[2], curves[3]), middleV[0],
                     middleV[1]);
    PatchCurveHalves(MiddleCurve(curves[2], curves[3], curves[0], curves[1]), middleU[0],
                     middleU[1]);
    // Halves along u of curves 0, 1 and the v-middle; along v of 2, 3 and the u-middle.
    for (int du = 0; du < 2; ++du) {
      for (int dv = 0; dv < 2; ++dv) {
        PatchCurve* quarter = quarters[du][dv].curves;
        quarter[0] = dv == 0 ? half[0][du] : middleV[du];
        quarter[1] = dv == 0 ? middleV[du] : half[1][du];
        quarter[2] = du == 0 ? half[2][dv] : middleU[dv];
        quarter[3] = du == 0 ? middleU[dv] : half[3][dv];
      }
    }
  }
  // Curve 0 forward, curve 3 forward, curve 1 backward, curve 2 backward.
  void Outline(FloatPoint* outline) const {
    FloatPoint p0[4], p1[4], p2[4], p3[4];
    PowerBasisToBezier(curves[0], p0);
    PowerBasisToBezier(curves[1], p1);
    PowerBasisToBezier(curves[2], p2);
    PowerBasisToBezier(curves[3], p3);
    const FloatPoint points[13] = {p0[0], p0[1], p0[2], p0[3], p3[1], p3[2], p3[3],
                                   p1[2], p1[1], p1[0], p2[2], p2[1], p2[0]};
    for (int i = 0; i < 13; ++i) outline[i] = points[i];
  }
};

// A tensor-product piece: its sixteen control points, p[i][j] with i along
// u and j along v. Halving along a parameter splits each row or column of
// four points as a Bezier curve is split.
struct TensorPiece {
  FloatPoint p[4][4];

  static void HalveCurve(const FloatPoint* in[4], FloatPoint* low[4], FloatPoint* high[4]) {
    auto mid = [](const FloatPoint& a, const FloatPoint& b) {
      return FloatPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    const FloatPoint a = mid(*in[0], *in[1]), b = mid(*in[1], *in[2]), c = mid(*in[2], *in[3]);
    const FloatPoint ab = mid(a, b), bc = mid(b, c), centre = mid(ab, bc);
    *low[0] = *in[0];
    *low[1] = a;
    *low[2] = ab;
    *low[3] = centre;
    *high[0] = centre;
    *high[1] = bc;
    *high[2] = c;
    *high[3] = *in[3];
  }
  static float Span(const FloatPoint& a, const FloatPoint& b) {
    return std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
  }

  bool IsSmall() const {
    return Span(p[0][0], p[3][0]) < 2.0f && Span(p[0][3], p[3][3]) < 2.0f &&
           Span(p[0][0], p[0][3]) < 2.0f && Span(p[3][0], p[3][3]) < 2.0f;
  }
  // Halves along u (each row of points at one j) or along v (each column).
  void Split(bool alongU, TensorPiece& low, TensorPiece& high) const {
    for (int k = 0; k < 4; ++k) {
      const FloatPoint* in[4];
      FloatPoint* lo[4];
      FloatPoint* hi[4];
      for (int m = 0; m < 4; ++m) {
        const int i = alongU ? m : k, j = alongU ? k : m;
        in[m] = &p[i][j];
        lo[m] = &low.p[i][j];
        hi[m] = &high.p[i][j];
      }
      HalveCurve(in, lo, hi);
    }
  }
  void SplitU(TensorPiece& low, TensorPiece& high) const { Split(true, low, high); }
  void SplitV(TensorPiece& low, TensorPiece& high) const { Split(false, low, high); }
  void SplitBoth(TensorPiece quarters[2][2]) const {
    TensorPiece low, high;
    SplitU(low, high);
    low.SplitV(quarters[0][0], quarters[0][1]);
    high.SplitV(quarters[1][0], quarters[1][1]);
  }
  // Along u at v 0, along v at u 1, back along u at v 1, back along v at u 0.
  void Outline(FloatPoint* outline) const {
    const FloatPoint points[13] = {p[0][0], p[1][0], p[2][0], p[3][0], p[3][1], p[3][2], p[3][3],
                                   p[2][3], p[1][3], p[0][3], p[0][2], p[0][1], p[0][0]};
    for (int i = 0; i < 13; ++i) outline[i] = points[i];
  }
};

void FillPiece(PatchContext& context, const PatchColor& color, const FloatPoint* outline) {
  PathData& path = context.path;
  for (int i = 0; i < 13; ++i)
    path.SetPoint(i, outline[i].x, outline[i].y, i == 0 ? kPathMoveTo : kPathBezierTo);
  path.SetPoint(12, outline[12].x, outline[12].y, kPathBezierTo | kPathCloseFlag);
  const uint32_t argb = (context.alpha << 24) |
                        (static_cast<uint32_t>(color.c[0] & 0xFF) << 16) |
                        (static_cast<uint32_t>(color.c[1] & 0xFF) << 8) |
                        static_cast<uint32_t>(color.c[2] & 0xFF);
  context.device.DrawPath(path, nullptr, nullptr, argb, 0, kFillNonZero | kFillFullCover);
}

template <typename Piece>
void FillPieceOf(PatchContext& context, const PatchColor& color, const Piece& piece) {
  FloatPoint outline[13];
  piece.Outline(outline);
  FillPiece(context, color, outline);
}

// The piece covers u / U .. (u + 1) / U and v / V .. (v + 1) / V of the
// patch; it is split until it is small or nearly one colour.
template <typename Piece>
void FillPatch(PatchContext& context, int64_t U, int64_t V, int64_t u, int64_t v, int depthU,
               int depthV, const Piece& piece) {
  const PatchColor c00 = Corner(context, U, V, u, v);
  if (piece.IsSmall() || (depthU >= kMaxPatchDepth && depthV >= kMaxPatchDepth)) {
    FillPieceOf(context, c00, piece);
    return;
  }
  const PatchColor c01 = Corner(context, U, V, u, v + 1);
  const PatchColor c11 = Corner(context, U, V, u + 1, v + 1);
  const PatchColor c10 = Corner(context, U, V, u + 1, v);
  const bool splitU = depthU < kMaxPatchDepth &&
                      (ColorStep(c00.c, c10.c) >= 4 || ColorStep(c01.c, c11.c) >= 4);
  const bool splitV = depthV < kMaxPatchDepth &&
                      (ColorStep(c00.c, c01.c) >= 4 || ColorStep(c10.c, c11.c) >= 4);
  if (!splitU && !splitV) {
    FillPieceOf(context, c00, piece);
    return;
  }
  Piece low, high;
  if (splitV && !splitU) {
    piece.SplitV(low, high);
    FillPatch(context, U, V * 2, u, v * 2, depthU, depthV + 1, low);
    FillPatch(context, U, V * 2, u, v * 2 + 1, depthU, depthV + 1, high);
    return;
  }
  if (splitU && !splitV) {
    piece.SplitU(low, high);
    FillPatch(context, U * 2, V, u * 2, v, depthU + 1, depthV, low);
    FillPatch(context, U * 2, V, u * 2 + 1, v, depthU + 1, depthV, high);
    return;
  }
  Piece quarters[2][2];
  piece.SplitBoth(quarters);
  for (int du = 0; du < 2; ++du)
    for (int dv = 0; dv < 2; ++dv)
      FillPatch(context, U * 2, V * 2, u * 2 + du, v * 2 + dv, depthU + 1, depthV + 1,
                quarters[du][dv]);
}

}  // namespace

void DrawPatchShading(bool tensor, const ShadingTarget& target) {
  if (!target.shading || !target.shading->IsStream()) return;
  MeshStreamReader reader;
  if (!reader.Load(target.shading, target.functions, target.functionCount, target.colorSpace))
    return;
  PatchContext context;
  context.alpha = target.alpha;
  if (!context.device.Attach(target.bitmap) || !context.path.SetPointCount(13)) return;
  const int width = target.bitmap->GetWidth();
  const int height = target.bitmap->GetHeight();
  const int pointCount = tensor ? 16 : 12;
  FloatPoint points[16] = {};
  int colors[4][3] = {};
  bool havePrevious = false;
  while (reader.HasWholePatch()) {
    const uint32_t flag = reader.GetFlag();
    int known = 0;
    int knownColors = 0;
    FloatPoint next[16] = {};
    int nextColors[4][3] = {};
    if (flag != 0 && havePrevious) {
      for (int i = 0; i < 4; ++i) next[i] = points[(3 * flag + i) % 12];
      for (int k = 0; k < 3; ++k) {
        nextColors[0][k] = colors[flag][k];
        nextColors[1][k] = colors[(flag + 1) % 4][k];
      }
      known = 4;
      knownColors = 2;
    } else if (flag != 0) {
      // An edge to share without a patch before it: the record's points and
      // colours are those of a patch continuing one, read and skipped.
      known = 4;
      knownColors = 2;
    }
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = known; i < pointCount; ++i) {
      float x, y;
      reader.GetCoords(x, y);
      target.matrix.TransformPoint(x, y);
      next[i] = {x, y};
    }
    // A tensor patch lies within the box of all sixteen points.
    for (int i = 0; i < pointCount; ++i) {
      if (i == 0 || next[i].x < minX) minX = next[i].x;
      if (i == 0 || next[i].x > maxX) maxX = next[i].x;
      if (i == 0 || next[i].y < minY) minY = next[i].y;
      if (i == 0 || next[i].y > maxY) maxY = next[i].y;
    }
    for (int c = knownColors; c < 4; ++c) {
      float r, g, b;
      reader.GetColor(r, g, b);
      nextColors[c][0] = ColorByte(r);
      nextColors[c][1] = ColorByte(g);
      nextColors[c][2] = ColorByte(b);
    }
    const bool valid = flag == 0 || havePrevious;
    for (int i = 0; i < 16; ++i) points[i] = next[i];
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 3; ++k) colors[c][k] = nextColors[c][k];
    havePrevious = valid;
    if (!valid) continue;
    // Misses the buffer (NaN points miss too).
    if (!(maxX > 0 && minX < width && maxY > 0 && minY < height)) continue;
    if (!(maxX - minX < 1e7f && maxY - minY < 1e7f)) continue;
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 3; ++k) context.colors[c][k] = colors[c][k];
    if (tensor) {
      // Points 0-11 run round the boundary from p00 up to p03, across to p33,
      // down to p30 and back; 12-15 are p11, p12, p22 and p21.
      static const int kGridIndex[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3},
                                            {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0},
                                            {1, 1}, {1, 2}, {2, 2}, {2, 1}};
      TensorPiece piece;
      for (int k = 0; k < 16; ++k) piece.p[kGridIndex[k][0]][kGridIndex[k][1]] = points[k];
      FillPatch(context, 1, 1, 0, 0, 0, 0, piece);
      continue;
    }
    CoonsPiece piece;
    const FloatPoint c0[4] = {points[0], points[11], points[10], points[9]};
    const FloatPoint c1[4] = {points[3], points[4], points[5], points[6]};
    const FloatPoint c2[4] = {points[0], points[1], points[2], points[3]};
    const FloatPoint c3[4] = {points[9], points[8], points[7], points[6]};
    BezierToPowerBasis(c0, piece.curves[0]);
    BezierToPowerBasis(c1, piece.curves[1]);
    BezierToPowerBasis(c2, piece.curves[2]);
    BezierToPowerBasis(c3, piece.curves[3]);
    FillPatch(context, 1, 1, 0, 0, 0, 0, piece);
  }
}

}  // namespace vz
