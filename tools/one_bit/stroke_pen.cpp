/*
 * Turns lines, arcs and dots into segments that each remember the pen radius in force when they
 * were added, then inks the pixels whose centres lie close enough to one of them.
 */
#include "tools/one_bit/stroke_pen.h"

#include <algorithm>
#include <cmath>

namespace volmira {
namespace {

constexpr double degrees = 3.14159265358979323846 / 180.0;
constexpr double degrees_per_arc_step = 4.0;  // fine enough that no facet shows at 24 px

double squared_distance_to_segment(PenPoint p, PenPoint a, PenPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // t is the place of the nearest point along the segment, clamped so that the ends are round. A
  // dot has length 0 and takes t = 0, which avoids dividing by zero.
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x;
  const double ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

}  // namespace

void StrokePen::line(const std::vector<PenPoint>& points) {
  if (points.size() == 1) segments_.push_back({points[0], points[0], radius_});
  for (size_t i = 1; i < points.size(); ++i)
    segments_.push_back({points[i - 1], points[i], radius_});
}

void StrokePen::arc(PenPoint centre, double rx, double ry, double a0, double a1) {
  // An arc from 0 to 90 degrees takes ceil(22.5) = 23 steps, hence 24 points; equal angles still
  // take one step.
  const int steps =
      std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / degrees_per_arc_step)));
  std::vector<PenPoint> points;
  for (int i = 0; i <= steps; ++i) {
    const double angle = (a0 + (a1 - a0) * i / steps) * degrees;
    points.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
  }
  line(points);
}

bool StrokePen::covers(PenPoint p) const {
  return std::any_of(segments_.begin(), segments_.end(), [&](const Segment& s) {
    // Comparing squares saves a square root per segment.
    return squared_distance_to_segment(p, s.a, s.b) <= s.radius * s.radius;
  });
}

void StrokePen::ink(OneBitImage& image, int x0, int y0, int size) const {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (covers({x + 0.5, y + 0.5})) image.set_ink(x0 + x, y0 + y, true);
    }
  }
}

}  // namespace volmira
