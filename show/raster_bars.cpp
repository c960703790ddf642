#include "show/raster_bars.h"

#include <algorithm>
#include <array>

#include "show/canvas.h"
#include "show/table_index.h"

namespace volmira {

namespace {

constexpr int rising_rows = 8;  // rows 0 to 7 step up, rows 8 to 15 step down
constexpr int template_pixels = RasterBars::template_rows * canvas_width;

}  // namespace

RasterBars::RasterBars() : bar_template(template_pixels, 0) {}

void RasterBars::build_bar_template(uint32_t start, uint32_t step) {
  uint32_t value = start;
  for (int row = 0; row < template_rows; ++row) {
    uint32_t* pixels = bar_template.data() + row * canvas_width;
    std::fill(pixels, pixels + canvas_width, value);
    value = row < rising_rows ? value + step : value - step;
  }
}

void RasterBars::draw_raster_bars(uint32_t* canvas, const SineTable& bar_wave) {
  step_raster_bars();
  paint_raster_bars(canvas, bar_wave);
}

void RasterBars::paint_raster_bars(uint32_t* canvas, const SineTable& bar_wave) const {
  // Every template row is one colour and later bars cover earlier ones, so each
  // canvas row is filled once, with the colour of the last bar that covers it.
  std::array<uint32_t, canvas_height> row_colour;
  std::array<bool, canvas_height> covered{};
  for (int k = 0; k < bar_count; ++k) {
    const uint8_t i = low_byte(bar_phase + bar_spacing * k);
    const int top = static_cast<int>(bar_wave[i]);
    const uint32_t shift = static_cast<uint32_t>(k) * bar_colour_step;
    for (int r = 0; r < template_rows; ++r) {
      row_colour[top + r] = bar_template[r * canvas_width] - shift;
      covered[top + r] = true;
    }
  }
  for (int y = 0; y < canvas_height; ++y) {
    if (covered[y]) std::fill_n(canvas + y * canvas_width, canvas_width, row_colour[y]);
  }
}

}  // namespace volmira
