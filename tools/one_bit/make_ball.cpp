// Draws the frames of the bouncing ball (asset 134) and the small sprite (asset
// 139): a yellow and black checkered sphere whose pole faces the viewer, tilted up
// and to the left, lit from the upper left and shaded by ordered dithering.
//   make_ball OUTDIR

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "platform/program_arguments.h"
#include "tools/art/asset_output.h"
#include "tools/one_bit/one_bit_image.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "make_ball",
    "usage: make_ball OUTDIR\n"
    "Draws the frames of the bouncing ball, asset 134, and the small sprite, asset 139,\n"
    "as OUTDIR/134.bin and OUTDIR/139.bin.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

constexpr int ball_frames_id = 134;
constexpr int sprite_id = 139;
constexpr double pi = 3.14159265358979323846;

struct Vector {
  double x, y, z;
};

Vector operator*(double s, Vector v) {
  return {s * v.x, s * v.y, s * v.z};
}
double dot(Vector a, Vector b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector normalized(Vector v) {
  return (1.0 / std::sqrt(dot(v, v))) * v;
}

// Screen axes: x right, y down, z towards the viewer.
const Vector pole = normalized({-0.45, -0.6, 0.5});
const Vector light = normalized({-0.4, -0.5, 0.77});
// Halfway between the light and the viewer: where the glint shows.
const Vector glint = normalized({light.x, light.y, light.z + 1});
// Longitude 0 and 90 degrees, v = pole × u. The pole sits at the upper left, so
// the checks below it, most of the face, run right as the spin grows: the ball
// seems to roll to the right as its frames advance.
const Vector meridian_u = normalized(cross(Vector{0, 1, 0}, pole));
const Vector meridian_v = cross(pole, meridian_u);

// 4 × 4 Bayer matrix: thresholds (k + 0.5) / 16 spread evenly over every 4 × 4 block.
constexpr std::array<std::array<int, 4>, 4> bayer = {
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

double dither_threshold(int x, int y) {
  return (bayer[y % 4][x % 4] + 0.5) / 16.0;
}

struct BallLook {
  int size;            // the image is size × size
  int segments;        // checker squares around the pole (even, so colours alternate); 0: plain
  int bands;           // checker squares from pole to pole
  double shade_from;   // light below which yellow thins out into black
  double glint_power;  // sharpness of the yellow glint on black checks; 0: none
};

// A pixel is inside the ball when its distance from the centre pixel (size / 2 - 1,
// size / 2) is at most size / 2 - 0.5: row 0 stays outside and the widest rows hold
// size - 1 pixels.
struct Disc {
  double cx, cy, radius;
  explicit Disc(int size) : cx(size / 2 - 1), cy(size / 2), radius(size / 2 - 0.5) {}
  bool inside(int x, int y) const {
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
  }
  // The outward surface normal seen at pixel (x, y) inside the disc.
  Vector normal(int x, int y) const {
    const double nx = (x - cx) / (radius + 0.5), ny = (y - cy) / (radius + 0.5);
    return {nx, ny, std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny))};
  }
};

OneBitImage draw_mask(int size) {
  const Disc disc(size);
  OneBitImage mask(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) mask.set_ink(x, y, !disc.inside(x, y));
  }
  return mask;
}

bool yellow_square(const BallLook& look, Vector n, double spin) {
  if (look.segments == 0) return true;
  const double latitude = std::asin(std::clamp(dot(n, pole), -1.0, 1.0));
  double longitude = std::atan2(dot(n, meridian_v), dot(n, meridian_u)) + spin;
  longitude = std::fmod(longitude + 4 * pi, 2 * pi);
  const int segment = static_cast<int>(longitude / (2 * pi) * look.segments) % look.segments;
  const int band = std::min(look.bands - 1, static_cast<int>((latitude / pi + 0.5) * look.bands));
  return (segment + band) % 2 == 0;
}

double glint_light(const BallLook& look, Vector n) {
  return look.glint_power > 0 ? std::pow(std::max(0.0, dot(n, glint)), look.glint_power) : 0.0;
}

// The ball turned by `spin` radians about its pole.
OneBitImage draw_ball(const BallLook& look, double spin) {
  const Disc disc(look.size);
  OneBitImage image(look.size, look.size);
  for (int y = 0; y < look.size; ++y) {
    for (int x = 0; x < look.size; ++x) {
      if (!disc.inside(x, y)) continue;
      const Vector n = disc.normal(x, y);
      const double lit = std::max(0.0, dot(n, light)) / look.shade_from;
      const double threshold = dither_threshold(x, y);
      const bool ink =
          yellow_square(look, n, spin) ? lit > threshold : glint_light(look, n) > threshold;
      image.set_ink(x, y, ink);
    }
  }
  return image;
}

void append(std::vector<uint8_t>& out, const OneBitImage& image) {
  const auto bytes = image.bytes();
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Frame 0 the mask, frames 1 to 7 the ball turned by a seventh of one checker
// period (two segments) each, so that after frame 7 frame 1 follows seamlessly.
std::vector<uint8_t> ball_frames() {
  constexpr BallLook look{64, 14, 8, 0.4, 400};
  constexpr int images = 7;
  std::vector<uint8_t> out;
  append(out, draw_mask(look.size));
  const double period = 2 * pi * 2 / look.segments;
  for (int f = 0; f < images; ++f) append(out, draw_ball(look, period * f / images));
  return out;
}

// The sprite: a plain yellow ball at 16 × 16, too small for checks, shaded all over
// so that it still looks round, then its mask.
std::vector<uint8_t> sprite() {
  constexpr BallLook look{16, 0, 0, 0.8, 0};
  std::vector<uint8_t> out;
  append(out, draw_ball(look, 0));
  append(out, draw_mask(look.size));
  return out;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  const bool ok = write_asset(args[0], ball_frames_id, ball_frames()) &&
                  write_asset(args[0], sprite_id, sprite());
  return ok ? 0 : 1;
}
