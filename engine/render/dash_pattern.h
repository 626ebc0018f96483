#ifndef VZ_ENGINE_RENDER_DASH_PATTERN_H
#define VZ_ENGINE_RENDER_DASH_PATTERN_H

// Dash patterns from the file made safe to walk, and the dasher that cuts
// flattened sub-paths into dashes for the stroker.

#include <cstdint>

#include "engine/render/path_flattener.h"

namespace vz {

struct DashPattern {
  static constexpr int kMaxPairs = 16;  // 32 entries

  int pairCount = 0;  // 0: draw solid
  float dash[kMaxPairs] = {};
  float gap[kMaxPairs] = {};
  double length = 0;  // of one repetition
  double phase = 0;   // in [0, length)
};

// Pairs of (dash, gap) from a dash array: entry 2i is a dash (0 becomes 0.1 so
// that round caps still show), entry 2i + 1 its gap, and an odd last entry is
// its own gap; at most 32 entries are used. Arrays with a negative or
// non-finite entry, and all-zero arrays, give a solid pattern; the phase is
// reduced modulo the pattern length.
DashPattern MakeDashPattern(const float* entries, int count, float phase);

// Cuts path-space sub-paths into dashes passed on as sub-paths of their own.
// Parts outside the visible device box are walked arithmetically, without
// producing dashes, and after maxDashes dashes the rest is drawn solid, so a
// huge path or phase cannot make the walk endless.
class Dasher : public VertexSink {
 public:
  Dasher(const DashPattern& pattern, const DeviceMap& map, const DeviceBox& visible,
         VertexSink& out, int64_t maxDashes);

  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void ClosePath() override;
  // Ends the dash in progress; call after the last sub-path.
  void Finish() { EndDash(); }

 private:
  void Restart();
  void Segment(double x0, double y0, double x1, double y1);
  // Walks the visible stretch from (x0, y0) to (x1, y1), producing dashes.
  void Walk(double x0, double y0, double x1, double y1);
  void Skip(double length);
  void NextElement();
  void EndDash();
  bool On() const { return (element_ & 1) == 0 || solid_; }
  double ElementLength(int element) const {
    return element & 1 ? pattern_.gap[element >> 1] : pattern_.dash[element >> 1];
  }

  const DashPattern& pattern_;
  const DeviceMap& map_;
  DeviceMap inverse_;
  bool invertible_;
  DeviceBox visible_;
  VertexSink& out_;
  int64_t dashesLeft_;
  int element_ = 0;       // even: a dash, odd: a gap
  double remaining_ = 0;  // of the current element
  bool solid_ = false;
  bool dashOpen_ = false;
  double startX_ = 0, startY_ = 0, currentX_ = 0, currentY_ = 0;
  bool hasCurrent_ = false;
};

}  // namespace vz

#endif
