#pragma once

#include <cstdint>
#include <vector>

#include "show/sine_tables.h"

namespace volmira {

// Effect 0: 32 full-width bars, copies of one 16-row template shifted in colour,
// whose rows follow one period of `bar_wave`.
struct RasterBars {
  static constexpr int template_rows = 16;
  static constexpr int bar_count = 32;
  static constexpr int bar_spacing = 8;                    // `bar_wave` entries between bars
  static constexpr uint32_t bar_colour_step = 0x00100701;  // subtracted once per bar

  // Allocates the template, all 0.
  RasterBars();

  // Fills the template: `start` plus `step` per row up to row 8, then back down;
  // whole-word arithmetic, so carries cross the colour channels.
  void build_bar_template(uint32_t start, uint32_t step);
  // One show frame: the step, then the bars.
  void draw_raster_bars(uint32_t* canvas, const SineTable& bar_wave);
  // Moves the wave on by one entry.
  void step_raster_bars() { ++bar_phase; }
  // Draws the 32 bars where the wave now puts them. Rows no bar covers keep what
  // they held, so each picture builds on the one before.
  void paint_raster_bars(uint32_t* canvas, const SineTable& bar_wave) const;

  std::vector<uint32_t> bar_template;
  uint8_t bar_phase = 37;
};

}  // namespace volmira
