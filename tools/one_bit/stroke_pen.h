#pragma once

#include <vector>

#include "tools/one_bit/one_bit_image.h"

namespace volmira {

struct PenPoint {
  double x;
  double y;
};

// Strokes of a round pen, kept as straight segments: arcs are laid down as many
// short segments, so every stroke ends and joins round.
class StrokePen {
 public:
  explicit StrokePen(double radius) : radius_(radius) {}

  // The radius of the strokes that follow.
  void set_radius(double radius) { radius_ = radius; }

  void line(const std::vector<PenPoint>& points);
  // An elliptic arc around (cx, cy) from angle a0 to a1 in degrees, 0 pointing
  // right and 90 down; a1 below a0 runs the other way round.
  void arc(PenPoint centre, double rx, double ry, double a0, double a1);
  void dot(PenPoint at) { line({at, at}); }

  // Sets every pixel of `image` within (x0, y0)..(x0 + size, y0 + size) whose centre
  // lies within the pen radius of a stroke, the strokes placed with (0, 0) at (x0, y0).
  void ink(OneBitImage& image, int x0, int y0, int size) const;

 private:
  struct Segment {
    PenPoint a;
    PenPoint b;
    double radius;
  };
  bool covers(PenPoint p) const;

  double radius_;
  std::vector<Segment> segments_;
};

}  // namespace volmira
