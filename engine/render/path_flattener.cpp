#include "engine/render/path_flattener.h"

#include <cmath>
#include <cstdint>

#include <agg_curves.h>
#include "engine/page/path_data.h"

namespace vz {

DeviceMap::DeviceMap(const Matrix* matrix) {
  if (!matrix) return;
  a = matrix->a;
  b = matrix->b;
  c = matrix->c;
  d = matrix->d;
  e = matrix->e;
  f = matrix->f;
}

double DeviceMap::MaxScale() const {
  const double sum = a * a + b * b + c * c + d * d;
  const double det = a * d - b * c;
  const double root = std::sqrt(std::fmax(0.0, sum * sum - 4 * det * det));
  return std::sqrt((sum + root) / 2);
}

double DeviceMap::MeanUnit() const {
  return (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)) / 2;
}

bool DeviceMap::Invert(DeviceMap& inverse) const {
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  DeviceMap out;
  out.a = d / det;
  out.b = -b / det;
  out.c = -c / det;
  out.d = a / det;
  out.e = (c * f - d * e) / det;
  out.f = (b * e - a * f) / det;
  if (!std::isfinite(out.a) || !std::isfinite(out.b) || !std::isfinite(out.c) ||
      !std::isfinite(out.d) || !std::isfinite(out.e) || !std::isfinite(out.f)) {
    return false;
  }
  inverse = out;
  return true;
}

namespace {

// Curves whose device extent exceeds this are split before flattening.
constexpr double kLargeCurve = 65536;
constexpr int kMaxSplitDepth = 64;
// Curve points one path may produce; beyond them curves are drawn as their
// control polygons, so no input makes flattening endless.
constexpr int64_t kCurvePointBudget = int64_t{1} << 22;

struct Point {
  double x, y;
};

Point Mid(const Point& p, const Point& q) { return {(p.x + q.x) / 2, (p.y + q.y) / 2}; }

class Flattener {
 public:
  Flattener(const PathData& path, const FlattenOptions& options, VertexSink& sink)
      : path_(path), options_(options), sink_(sink) {
    const double scale = options.deviceSpace ? 1.0 : options.map.MaxScale();
    curve_.approximation_scale(scale > 0 && std::isfinite(scale) ? scale : 1.0);
  }

  void Run();

 private:
  // The output point of path point i; false when it is not finite.
  bool OutputPoint(int i, Point& out) const {
    const double x = path_.GetPointX(i);
    const double y = path_.GetPointY(i);
    double dx, dy;
    options_.map.Apply(x, y, dx, dy);
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    out = options_.deviceSpace ? Point{dx, dy} : Point{x, y};
    return true;
  }
  Point ToDevice(const Point& p) const {
    if (options_.deviceSpace) return p;
    Point out;
    options_.map.Apply(p.x, p.y, out.x, out.y);
    return out;
  }

  void MoveTo(const Point& p) {
    sink_.MoveTo(p.x, p.y);
    start_ = current_ = p;
    open_ = hasCurrent_ = true;
  }
  void LineTo(const Point& p) {
    if (!hasCurrent_) {
      MoveTo(p);
      return;
    }
    // After a close the next segment starts a new sub-path at the old start.
    if (!open_) MoveTo(current_);
    sink_.LineTo(p.x, p.y);
    current_ = p;
  }
  void Close() {
    if (!open_) return;
    sink_.ClosePath();
    open_ = false;
    current_ = start_;
  }
  void Curve(const Point& p0, const Point& p1, const Point& p2, const Point& p3, int depth);

  const PathData& path_;
  const FlattenOptions& options_;
  VertexSink& sink_;
  agg::curve4_div curve_;
  Point start_{0, 0};
  Point current_{0, 0};
  bool open_ = false;        // a sub-path has been started and not closed
  bool hasCurrent_ = false;  // there is a current point
  int64_t curvePointsLeft_ = kCurvePointBudget;
};

void Flattener::Curve(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                      int depth) {
  const Point d[4] = {ToDevice(p0), ToDevice(p1), ToDevice(p2), ToDevice(p3)};
  double left = d[0].x, right = d[0].x, top = d[0].y, bottom = d[0].y;
  for (const Point& q : d) {
    left = std::fmin(left, q.x);
    right = std::fmax(right, q.x);
    top = std::fmin(top, q.y);
    bottom = std::fmax(bottom, q.y);
  }
  if (right - left > kLargeCurve || bottom - top > kLargeCurve) {
    const DeviceBox& v = options_.visible;
    const bool outside = right < v.left || left > v.right || bottom < v.top || top > v.bottom;
    if (outside || depth >= kMaxSplitDepth || curvePointsLeft_ <= 0) {
      // The control polygon stays on the same side of the visible box as the
      // curve, so it covers the visible pixels exactly as the curve would.
      LineTo(p1);
      LineTo(p2);
      LineTo(p3);
      return;
    }
    // de Casteljau halves.
    const Point a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
    const Point ab = Mid(a, b), bc = Mid(b, c), m = Mid(ab, bc);
    --curvePointsLeft_;
    Curve(p0, a, ab, m, depth + 1);
    Curve(m, bc, c, p3, depth + 1);
    return;
  }
  if (curvePointsLeft_ <= 0) {
    LineTo(p1);
    LineTo(p2);
    LineTo(p3);
    return;
  }
  curve_.init(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  double x, y;
  curve_.rewind(0);
  curve_.vertex(&x, &y);  // the start point, already current
  while (!agg::is_stop(curve_.vertex(&x, &y))) {
    LineTo(Point{x, y});
    --curvePointsLeft_;
  }
}

void Flattener::Run() {
  const int count = path_.GetPointCount();
  const uint8_t* flags = path_.GetFlags();
  for (int i = 0; i < count; ++i) {
    const int kind = flags[i] & kPathKindMask;
    Point p;
    if (kind == kPathBezierTo && i + 2 < count && hasCurrent_) {
      Point c1, c2, end;
      const bool finite = OutputPoint(i, c1) && OutputPoint(i + 1, c2) && OutputPoint(i + 2, end);
      i += 2;
      if (finite) {
        Curve(current_, c1, c2, end, 0);
      } else if (OutputPoint(i, end)) {
        LineTo(end);
      }
    } else if (!OutputPoint(i, p)) {
      continue;
    } else if (kind == kPathMoveTo || !hasCurrent_) {
      MoveTo(p);
    } else {
      // A lone zero-length segment (move-to, line-to to the same point, then the
      // end or a move-to) is nudged to a sliver so that round caps show a dot.
      if (i > 0 && flags[i - 1] == kPathMoveTo && (i + 1 == count || flags[i + 1] == kPathMoveTo) &&
          path_.GetPointX(i) == path_.GetPointX(i - 1) &&
          path_.GetPointY(i) == path_.GetPointY(i - 1)) {
        const double scale = options_.deviceSpace ? 1.0 : options_.map.MaxScale();
        p.x += scale > 0 ? (1.0 / 64) / scale : 1.0 / 64;
      }
      LineTo(p);
    }
    if (flags[i] & kPathCloseFlag) Close();
  }
}

}  // namespace

void FlattenPath(const PathData& path, const FlattenOptions& options, VertexSink& sink) {
  if (path.GetPointCount() <= 0 || !path.GetFlags()) return;
  Flattener(path, options, sink).Run();
}

}  // namespace vz
