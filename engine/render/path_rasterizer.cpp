#include "engine/render/path_rasterizer.h"

#include <cmath>

#include <agg_rasterizer_scanline_aa.h>
#include <agg_rasterizer_sl_clip.h>
#include <agg_scanline_u.h>
#include <agg_vcgen_stroke.h>
#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"
#include "engine/render/dash_pattern.h"
#include "engine/render/path_flattener.h"

namespace vz {
namespace {

using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;

// 256 blocks of 4096 cells: at most 16 MB of cells (and their sort tables).
constexpr unsigned kCellBlocks = 256;
constexpr double kCellBudget = kCellBlocks * 4096.0 * 0.9;
// At most this many dashes per stroke; the rest is drawn solid.
constexpr int64_t kMaxDashes = int64_t{1} << 20;
// A stroker holds one sub-path; longer ones are cut into overlapping pieces.
constexpr int kStrokeChunk = 1 << 15;

// Feeds device-space sub-paths to the rasteriser and estimates the cells they
// need from their extent inside the box.
class RasterSink : public VertexSink {
 public:
  RasterSink(Rasterizer& rasterizer, const IntRect& band)
      : rasterizer_(rasterizer),
        left_(band.left),
        top_(band.top),
        right_(band.right),
        bottom_(band.bottom) {}

  void MoveTo(double x, double y) override {
    if (!Finite(x, y)) return;
    rasterizer_.move_to_d(x, y);
    x_ = x;
    y_ = y;
  }
  void LineTo(double x, double y) override {
    if (!Finite(x, y)) return;
    rasterizer_.line_to_d(x, y);
    const double dx = Clamp(x, left_, right_) - Clamp(x_, left_, right_);
    const double dy = Clamp(y, top_, bottom_) - Clamp(y_, top_, bottom_);
    cells_ += std::fabs(dx) + std::fabs(dy) + 1;
    x_ = x;
    y_ = y;
  }
  void ClosePath() override { rasterizer_.close_polygon(); }

  double EstimatedCells() const { return cells_; }

 private:
  static bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }
  static double Clamp(double v, double low, double high) {
    return v < low ? low : (v > high ? high : v);
  }

  Rasterizer& rasterizer_;
  double left_, top_, right_, bottom_;
  double x_ = 0, y_ = 0;
  double cells_ = 0;
};

void Sweep(Rasterizer& rasterizer, CoverageSink& sink) {
  if (!rasterizer.rewind_scanlines()) return;
  agg::scanline_u8 scanline;
  scanline.reset(rasterizer.min_x(), rasterizer.max_x());
  while (rasterizer.sweep_scanline(scanline)) {
    const int y = scanline.y();
    auto span = scanline.begin();
    for (unsigned n = scanline.num_spans(); n > 0; --n, ++span) {
      if (span->len > 0) sink.Render(y, span->x, span->len, span->covers);
    }
  }
}

// Runs feed(VertexSink&) into a rasteriser clipped to the box and sweeps the
// coverage into the sink; when the cells would not fit, again in bands.
template <class Feed>
void RasterizeBounded(const IntRect& box, bool nonZero, Feed feed, CoverageSink& sink) {
  if (box.IsEmpty()) return;
  double estimate;
  {
    Rasterizer rasterizer(kCellBlocks);
    rasterizer.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    rasterizer.clip_box(box.left, box.top, box.right, box.bottom);
    RasterSink whole(rasterizer, box);
    feed(static_cast<VertexSink&>(whole));
    estimate = whole.EstimatedCells();
    if (estimate <= kCellBudget) {
      Sweep(rasterizer, sink);
      return;
    }
  }
  const double bands = std::ceil(estimate / kCellBudget) + 1;
  const int64_t height = box.Height();
  int64_t step = static_cast<int64_t>(std::ceil(static_cast<double>(height) / bands));
  if (step < 1) step = 1;
  for (int64_t top = box.top; top < box.bottom; top += step) {
    const int64_t bottom = top + step < box.bottom ? top + step : box.bottom;
    const IntRect band{box.left, static_cast<int32_t>(top), box.right,
                       static_cast<int32_t>(bottom)};
    // A fresh rasteriser each time: one that reached its cell limit takes no
    // more cells even after a reset.
    Rasterizer rasterizer(kCellBlocks);
    rasterizer.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    rasterizer.clip_box(band.left, band.top, band.right, band.bottom);
    RasterSink part(rasterizer, band);
    feed(static_cast<VertexSink&>(part));
    Sweep(rasterizer, sink);
  }
}

DeviceBox Widen(const IntRect& box, double margin) {
  return DeviceBox{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

// Strokes path-space sub-paths and passes the outlines on in device space.
class StrokeSink : public VertexSink {
 public:
  StrokeSink(agg::vcgen_stroke& stroker, const DeviceMap& map, VertexSink& out)
      : stroker_(stroker), map_(map), out_(out) {}

  void MoveTo(double x, double y) override {
    Flush();
    stroker_.add_vertex(x, y, agg::path_cmd_move_to);
    vertices_ = 1;
    firstX_ = x;
    firstY_ = y;
    lastX_ = x;
    lastY_ = y;
    cut_ = false;
  }
  void LineTo(double x, double y) override {
    if (vertices_ == 0) {
      MoveTo(x, y);
      return;
    }
    if (vertices_ == 1) {
      secondX_ = x;
      secondY_ = y;
    }
    if (vertices_ >= kStrokeChunk) {
      // Overlap by one segment so that the join at the cut is drawn whole.
      const double fromX = lastX_, fromY = lastY_;
      stroker_.add_vertex(x, y, agg::path_cmd_line_to);
      Flush();
      stroker_.add_vertex(fromX, fromY, agg::path_cmd_move_to);
      vertices_ = 1;
      cut_ = true;
    }
    stroker_.add_vertex(x, y, agg::path_cmd_line_to);
    ++vertices_;
    lastX_ = x;
    lastY_ = y;
  }
  void ClosePath() override {
    if (vertices_ == 0) return;
    if (cut_) {
      // A cut ring no longer closes in the stroker: run it back over its start.
      LineTo(firstX_, firstY_);
      LineTo(secondX_, secondY_);
    } else {
      stroker_.add_vertex(0, 0, agg::path_cmd_end_poly | agg::path_flags_close);
    }
    Flush();
  }
  void Flush() {
    if (vertices_ == 0) return;
    vertices_ = 0;
    stroker_.rewind(0);
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = stroker_.vertex(&x, &y))) {
      if (agg::is_move_to(cmd)) {
        map_.Apply(x, y, x, y);
        out_.MoveTo(x, y);
      } else if (agg::is_vertex(cmd)) {
        map_.Apply(x, y, x, y);
        out_.LineTo(x, y);
      } else if (agg::is_end_poly(cmd)) {
        out_.ClosePath();
      }
    }
    stroker_.remove_all();
  }

 private:
  agg::vcgen_stroke& stroker_;
  const DeviceMap& map_;
  VertexSink& out_;
  int vertices_ = 0;
  double firstX_ = 0, firstY_ = 0, secondX_ = 0, secondY_ = 0, lastX_ = 0, lastY_ = 0;
  bool cut_ = false;
};

agg::line_cap_e CapFor(int cap) {
  switch (cap) {
    case kLineCapRound:
      return agg::round_cap;
    case kLineCapSquare:
      return agg::square_cap;
    default:
      return agg::butt_cap;
  }
}

agg::line_join_e JoinFor(int join) {
  switch (join) {
    case kLineJoinRound:
      return agg::round_join;
    case kLineJoinBevel:
      return agg::bevel_join;
    default:
      return agg::miter_join_revert;  // a miter that turns bevel beyond the limit
  }
}

}  // namespace

void RasterizeFill(const PathData& path, const Matrix* matrix, bool nonZero, const IntRect& box,
                   CoverageSink& sink) {
  FlattenOptions options;
  options.map = DeviceMap(matrix);
  options.deviceSpace = true;
  options.visible = Widen(box, 2);
  RasterizeBounded(
      box, nonZero, [&](VertexSink& out) { FlattenPath(path, options, out); }, sink);
}

// Whether the caps of neighbouring dashes cover every gap of the pattern, so
// that the dashed stroke looks exactly like the solid one: square caps reach
// half the width into each gap; round caps leave a notch at the pen's edge of
// depth gap^2 / (4 width), which must stay under a 64th of a device pixel.
bool CapsFillGaps(const DashPattern& pattern, int cap, double width, double scale) {
  if (cap != kLineCapRound && cap != kLineCapSquare) return false;
  double widest = 0;
  for (int i = 0; i < pattern.pairCount; ++i) widest = std::fmax(widest, pattern.gap[i]);
  if (!(widest <= width)) return false;
  return cap == kLineCapSquare || widest * widest / (4 * width) * scale <= 1.0 / 64;
}

void RasterizeStroke(const PathData& path, const Matrix* matrix, const GraphState& style,
                     const IntRect& box, CoverageSink& sink) {
  const DeviceMap map(matrix);
  const double unit = map.MeanUnit();
  const double scale = map.MaxScale();
  if (!(unit > 0) || !std::isfinite(unit) || !(scale > 0) || !std::isfinite(scale)) return;
  double width = style.lineWidth;
  if (!(width >= 1 / unit)) width = 1 / unit;  // also catches NaN
  if (!std::isfinite(width)) return;
  double miterLimit = style.miterLimit;
  if (!std::isfinite(miterLimit) || miterLimit < 1) miterLimit = 1;
  if (miterLimit > 1000) miterLimit = 1000;

  // How far the pen can reach beyond the path, in device pixels.
  // (A pen wider than a million pixels gets no finer treatment beyond that.)
  double reach = width / 2 * scale * (miterLimit > 1.5 ? miterLimit : 1.5) + 2;
  if (reach > 1 << 20) reach = 1 << 20;
  FlattenOptions options;
  options.map = map;
  options.deviceSpace = false;
  options.visible = Widen(box, reach);

  agg::vcgen_stroke stroker;
  stroker.width(width);
  stroker.line_cap(CapFor(style.lineCap));
  stroker.line_join(JoinFor(style.lineJoin));
  stroker.miter_limit(miterLimit);
  // Round joins and caps are flattened to a 32nd of a device pixel, with a bound
  // on the points of a very wide pen.
  const double deviceWidth = width * scale;
  stroker.approximation_scale(4 * (deviceWidth > 4096 ? scale * 4096 / deviceWidth : scale));

  const DashPattern pattern =
      MakeDashPattern(style.GetDashArray(), style.GetDashCount(), style.dashPhase);
  // Dashes finer than a tenth of a pixel cannot be seen as dashes, nor can gaps
  // that the caps of their neighbours fill; a very wide pen would otherwise
  // draw every dash as a full outline with huge round caps.
  const bool dashed = pattern.pairCount > 0 && pattern.length * unit >= 0.1 &&
                      !CapsFillGaps(pattern, style.lineCap, width, scale);

  RasterizeBounded(
      box, true,
      [&](VertexSink& out) {
        StrokeSink strokes(stroker, map, out);
        if (dashed) {
          Dasher dasher(pattern, map, options.visible, strokes, kMaxDashes);
          FlattenPath(path, options, dasher);
          dasher.Finish();
        } else {
          FlattenPath(path, options, strokes);
        }
        strokes.Flush();
      },
      sink);
}

}  // namespace vz
