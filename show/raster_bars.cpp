#include "show/raster_bars.h"

#include <algorithm>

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
  ++bar_phase;
  for (int k = 0; k < bar_count; ++k) {
    const uint8_t i = low_byte(bar_phase + bar_spacing * k);
    const int top = static_cast<int>(bar_wave[i]);
    const uint32_t shift = static_cast<uint32_t>(k) * bar_colour_step;
    const uint32_t* in = bar_template.data();
    uint32_t* out = canvas + top * canvas_width;
    for (int p = 0; p < template_pixels; ++p) out[p] = in[p] - shift;
  }
}

}  // namespace volmira
