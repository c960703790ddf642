#include "show/level_meters.h"

namespace volmira {

namespace {

constexpr int canvas_width = 256;
constexpr int bottom_row = 191;
constexpr int first_amplitude_register = 8;  // channel A; B and C follow
constexpr int first_bar_column = 232;        // channel A's bar; 8 columns per channel
constexpr int bar_width = 8;
constexpr uint8_t fixed_level_mask = 15;  // bit 4 (envelope mode) is ignored
constexpr uint32_t bar_white = 0xFFFFFF;

void draw_bar(uint32_t* canvas, int x, int level) {
  for (int y = bottom_row; y > bottom_row - level; --y) {
    uint32_t* row = canvas + y * canvas_width + x;
    row[0] = 0;
    for (int dx = 1; dx < bar_width - 1; ++dx) row[dx] = bar_white;
    row[bar_width - 1] = 0;
  }
  // The row above is cleared, all but its last column, so a falling level
  // leaves a dark gap on top of the old bar.
  uint32_t* above = canvas + (bottom_row - level) * canvas_width + x;
  for (int dx = 0; dx < bar_width - 1; ++dx) above[dx] = 0;
}

}  // namespace

void draw_level_meters(uint32_t* canvas, const std::atomic<uint8_t>* registers) {
  paint_level_meters(canvas, read_meter_levels(registers));
}

MeterLevels read_meter_levels(const std::atomic<uint8_t>* registers) {
  MeterLevels levels{};
  for (int channel = 0; channel < 3; ++channel) {
    levels[channel] = registers[first_amplitude_register + channel].load() & fixed_level_mask;
  }
  return levels;
}

void paint_level_meters(uint32_t* canvas, const MeterLevels& levels) {
  for (int channel = 0; channel < 3; ++channel) {
    if (levels[channel] != 0)
      draw_bar(canvas, first_bar_column + bar_width * channel, levels[channel]);
  }
}

}  // namespace volmira
