/*
 * Reduces a dash array to pairs with a bounded phase, then cuts flattened lines by them. LineTo
 * and ClosePath pass each straight piece to Segment, which clips it in device space and maps the
 * visible part back to path space, where dash lengths are measured. Walk emits the dashes of that
 * part, while Skip only advances the pattern over the hidden ends. The pattern position, element_
 * and remaining_, carries over from one segment to the next, so a dash can bend round a corner;
 * MoveTo starts it afresh.
 */
#include "engine/render/dash_pattern.h"

#include <cmath>

namespace vz {

DashPattern MakeDashPattern(const float* entries, int count, float phase) {
  DashPattern pattern;
  if (!entries || count <= 0) return pattern;
  bool anyNonZero = false;
  for (int i = 0; i < count; ++i) {
    // Written as a negated comparison so that NaN is rejected along with negative values. Entries
    // past the 32 used are checked too.
    if (!(entries[i] >= 0) || !std::isfinite(entries[i])) return pattern;
    if (entries[i] > 0) anyNonZero = true;
  }
  if (!anyNonZero) return pattern;
  const int used = count < 2 * DashPattern::kMaxPairs ? count : 2 * DashPattern::kMaxPairs;
  // Rounds up so that an odd last entry still gets a pair: {4, 2, 1} gives (4, 2) and (1, 1),
  // length 8.
  pattern.pairCount = (used + 1) / 2;
  for (int i = 0; i < pattern.pairCount; ++i) {
    const float dash = entries[2 * i] == 0 ? 0.1f : entries[2 * i];
    pattern.dash[i] = dash;
    pattern.gap[i] = 2 * i + 1 == used ? dash : entries[2 * i + 1];
    pattern.length += static_cast<double>(pattern.dash[i]) + pattern.gap[i];
  }
  if (!std::isfinite(pattern.length) || pattern.length <= 0) {
    pattern.pairCount = 0;
    return pattern;
  }
  double reduced = std::isfinite(phase) ? std::fmod(static_cast<double>(phase), pattern.length) : 0;
  // fmod keeps the sign of the phase: -1 with length 6 stays -1 and becomes 5 here.
  if (reduced < 0) reduced += pattern.length;
  // Adding the length to a tiny negative remainder can round to the length itself, which is
  // outside the range, so it wraps to 0.
  if (!(reduced < pattern.length)) reduced = 0;
  pattern.phase = reduced;
  return pattern;
}

namespace {

// The part of the segment from a to b inside the box (Liang-Barsky), as its
// end points; false when none. A point where the segment crosses an edge takes
// that edge's coordinate exactly, so that the part stays precise however far
// away the segment's own ends lie.
bool ClipSegment(double ax, double ay, double bx, double by, const DeviceBox& box, double& x0,
                 double& y0, double& x1, double& y1) {
  // t0 and t1 bound the part still inside; enter and leave remember which edge set them, -1
  // meaning the segment's own end. For x from -10 to 30 in a box from 0 to 20, the left edge gives
  // t0 = 0.25 and the right edge t1 = 0.75.
  double t0 = 0, t1 = 1;
  int enter = -1, leave = -1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - box.left, box.right - ax, ay - box.top, box.bottom - ay};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment lies wholly on one side of it, so only the sign of q
    // matters.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      if (r > t0) {
        t0 = r;
        enter = i;
      }
    } else {
      if (r < t0) return false;
      if (r < t1) {
        t1 = r;
        leave = i;
      }
    }
  }
  if (!(t0 <= t1)) return false;
  const double edges[4] = {box.left, box.right, box.top, box.bottom};
  auto place = [&](double t, int edge, double& x, double& y) {
    x = edge < 0 ? (t == 0 ? ax : bx) : ax + t * dx;
    y = edge < 0 ? (t == 0 ? ay : by) : ay + t * dy;
    if (edge == 0 || edge == 1) x = edges[edge];
    if (edge == 2 || edge == 3) y = edges[edge];
  };
  place(t0, enter, x0, y0);
  place(t1, leave, x1, y1);
  return true;
}

double Distance(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// The pattern, map and sink are held by reference and must outlive the dasher. The pattern needs
// at least one pair, because NextElement takes a remainder by twice pairCount.
Dasher::Dasher(const DashPattern& pattern, const DeviceMap& map, const DeviceBox& visible,
               VertexSink& out, int64_t maxDashes)
    : pattern_(pattern),
      map_(map),
      invertible_(map.Invert(inverse_)),
      visible_(visible),
      out_(out),
      dashesLeft_(maxDashes) {
  Restart();
}

// The dash budget and solid_ are left alone, so maxDashes counts across all sub-paths.
void Dasher::Restart() {
  element_ = 0;
  remaining_ = ElementLength(0);
  Skip(pattern_.phase);
}

void Dasher::NextElement() {
  element_ = (element_ + 1) % (2 * pattern_.pairCount);
  remaining_ = ElementLength(element_);
}

void Dasher::Skip(double length) {
  // An element used up exactly counts as finished, so the next one begins at once. With (4, 2) and
  // a skip of 5 from the start, the dash takes 4 and the gap is left with 1.
  if (length < remaining_) {
    remaining_ -= length;
    return;
  }
  length -= remaining_;
  NextElement();
  // Whole repetitions change nothing.
  if (length >= pattern_.length) length = std::fmod(length, pattern_.length);
  for (int guard = 0; length >= remaining_ && guard < 4 * DashPattern::kMaxPairs; ++guard) {
    length -= remaining_;
    NextElement();
  }
  remaining_ -= length;
  if (remaining_ < 0) remaining_ = 0;
}

void Dasher::EndDash() {
  if (!dashOpen_) return;
  dashOpen_ = false;
  // The stroker ends a dash when the next one begins; nothing more to emit.
}

void Dasher::MoveTo(double x, double y) {
  EndDash();
  Restart();
  startX_ = currentX_ = x;
  startY_ = currentY_ = y;
  hasCurrent_ = true;
}

void Dasher::LineTo(double x, double y) {
  if (!hasCurrent_) {
    MoveTo(x, y);
    return;
  }
  Segment(currentX_, currentY_, x, y);
  currentX_ = x;
  currentY_ = y;
}

void Dasher::ClosePath() {
  // The pattern is not restarted here: lines drawn on after closing continue it from the start
  // point.
  if (!hasCurrent_) return;
  Segment(currentX_, currentY_, startX_, startY_);
  currentX_ = startX_;
  currentY_ = startY_;
  EndDash();
}

void Dasher::Segment(double x0, double y0, double x1, double y1) {
  const double length = Distance(x0, y0, x1, y1);
  // Also stops NaN and infinite lengths, which would spoil the pattern position.
  if (!(length > 0) || !std::isfinite(length)) return;
  double ax, ay, bx, by, cx, cy, dx, dy;
  map_.Apply(x0, y0, ax, ay);
  map_.Apply(x1, y1, bx, by);
  if (!invertible_ || !ClipSegment(ax, ay, bx, by, visible_, cx, cy, dx, dy)) {
    // The dash in progress ends out of sight; the pattern moves on.
    EndDash();
    Skip(length);
    return;
  }
  // The visible part in path space.
  double vx0 = x0, vy0 = y0, vx1 = x1, vy1 = y1;
  // An end that clipping did not move keeps its exact path coordinates. The distance to it is then
  // exactly 0, and the open dash is not broken at a corner.
  if (cx != ax || cy != ay) inverse_.Apply(cx, cy, vx0, vy0);
  if (dx != bx || dy != by) inverse_.Apply(dx, dy, vx1, vy1);
  const double before = Distance(x0, y0, vx0, vy0);
  if (before > 0) {
    EndDash();
    Skip(before);
  }
  Walk(vx0, vy0, vx1, vy1);
  const double after = Distance(vx1, vy1, x1, y1);
  if (after > 0) {
    EndDash();
    Skip(after);
  }
}

void Dasher::Walk(double x0, double y0, double x1, double y1) {
  const double length = Distance(x0, y0, x1, y1);
  if (!(length > 0)) return;
  const double dx = x1 - x0, dy = y1 - y0;
  double done = 0;
  while (true) {
    if (On() && !dashOpen_) {
      // The budget is spent, so this dash becomes a solid line; On() now holds for every element.
      if (dashesLeft_ <= 0) solid_ = true;
      --dashesLeft_;
      const double t = done / length;
      out_.MoveTo(x0 + dx * t, y0 + dy * t);
      dashOpen_ = true;
    }
    const double left = length - done;
    // With (4, 2) over a length of 10, dashes run from 0 to 4 and 6 to 10. The second ends exactly
    // at the segment's end, so it is closed and the next segment starts in the gap.
    if (solid_ || remaining_ > left) {
      remaining_ -= left;
      if (On()) out_.LineTo(x1, y1);
      return;
    }
    done += remaining_;
    if (On()) {
      const double t = done / length;
      out_.LineTo(x0 + dx * t, y0 + dy * t);
      EndDash();
    }
    NextElement();
  }
}

}  // namespace vz
