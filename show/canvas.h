#pragma once

namespace volmira {

// The effect canvas: 192 rows of 256 0x00RRGGBB pixels, row-major, row 0 at the top.
inline constexpr int canvas_width = 256;
inline constexpr int canvas_height = 192;
inline constexpr int canvas_pixels = canvas_width * canvas_height;

}  // namespace volmira
