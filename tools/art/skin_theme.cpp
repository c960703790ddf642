/*
 * Turns a brightness level into a colour by interpolating between a few fixed keys. The public
 * functions differ only in the key table they pass to ramp, which clamps the level, so callers may
 * overshoot either end.
 */
#include "tools/art/skin_theme.h"

#include <algorithm>
#include <span>

namespace volmira {
namespace {

struct RampKey {
  int level;
  Rgb colour;
};

uint8_t lerp(uint8_t from, uint8_t to, int step, int steps) {
  return static_cast<uint8_t>(from + (to - from) * step / steps);
}

// The colour at `level`, interpolated linearly between the keys around it.
Rgb ramp(std::span<const RampKey> keys, int level) {
  // The clamp also bounds the search below: the last key is never under the level, so k stops
  // inside the table.
  level = std::clamp(level, keys.front().level, keys.back().level);
  size_t k = 1;
  while (keys[k].level < level) ++k;
  const RampKey& low = keys[k - 1];
  const RampKey& high = keys[k];
  const int steps = high.level - low.level;
  const int step = level - low.level;
  // For steel(9) the keys are 6 and 12, so step 3 of 6 gives {43, 50, 68}.
  return {lerp(low.colour.r, high.colour.r, step, steps),
          lerp(low.colour.g, high.colour.g, step, steps),
          lerp(low.colour.b, high.colour.b, step, steps)};
}

// In each table the levels must rise strictly, or the search picks wrong neighbours and steps can
// become zero.
constexpr RampKey steel_keys[] = {
    {0, {5, 6, 9}},        {6, {26, 31, 44}},     {12, {60, 70, 92}},
    {18, {118, 134, 162}}, {23, {216, 226, 242}},
};
constexpr RampKey glow_keys[] = {
    {0, {6, 18, 26}}, {5, {12, 66, 104}}, {10, {40, 166, 228}}, {15, {214, 250, 255}}};
constexpr RampKey ember_keys[] = {{0, {48, 8, 8}}, {4, {214, 60, 44}}, {7, {255, 196, 172}}};

}  // namespace

Rgb steel(int level) {
  return ramp(steel_keys, level);
}
Rgb glow(int level) {
  return ramp(glow_keys, level);
}
Rgb ember(int level) {
  return ramp(ember_keys, level);
}

}  // namespace volmira
