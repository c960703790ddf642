#include "show/checkerboard_ball.h"

#include <algorithm>
#include <cmath>

#include "assets/asset_lookup.h"
#include "show/canvas.h"
#include "show/one_bit_pixels.h"
#include "show/table_index.h"

namespace volmira {

namespace {

constexpr int pattern_repeats = 8;  // 32-pixel repetitions across a row
constexpr int bit_width = 4;        // pixels per pattern bit
constexpr int half_rows = canvas_height / 2;
constexpr int ball_frame_pixels = CheckerboardBall::ball_size * CheckerboardBall::ball_size;
constexpr uint16_t ball_asset = 134;
constexpr int right_bound = 187;  // ball_x beyond this bounces back left
constexpr int left_bound = 3;     // ball_x below this bounces back right
constexpr int image_count = 7;    // frame 1 stands for both 0 and 7

uint8_t rotate_right(uint8_t pattern) {
  return static_cast<uint8_t>(pattern >> 1 | pattern << 7);
}

void copy_row(const uint32_t* from, uint32_t* canvas, int row) {
  std::copy(from, from + canvas_width, canvas + row * canvas_width);
}

}  // namespace

uint32_t BallRandom::next() {
  state = state * 214013u + 2531011u;
  return (state >> 16) & 0x7FFF;
}

CheckerboardBall::CheckerboardBall()
    : stripes_a(stripe_rows * canvas_width, 0),
      stripes_b(stripe_rows * canvas_width, 0),
      ball_frames(ball_frame_count * ball_frame_pixels, 0) {}

void CheckerboardBall::build_stripes(std::vector<uint32_t>& stripes, uint8_t pattern) {
  uint32_t* out = stripes.data();
  for (int row = 0; row < stripe_rows; ++row) {
    for (int repeat = 0; repeat < pattern_repeats; ++repeat) {
      for (int bit = 7; bit >= 0; --bit) {
        out = std::fill_n(out, bit_width, (pattern >> bit) & 1 ? stripe_blue : 0);
      }
    }
    pattern = rotate_right(pattern);
  }
}

void CheckerboardBall::load_ball_frames() {
  expand_one_bit_pixels(find_asset(ball_asset), ball_yellow, ball_frames.data());
}

void CheckerboardBall::draw_checkerboard(uint32_t* canvas, const SineTables& tables) {
  step_checkerboard();
  paint_checkerboard(canvas, tables);
}

void CheckerboardBall::step_checkerboard() {
  check_shift_acc = static_cast<float>(static_cast<double>(check_shift_acc) + 0.5);
  check_size_phase += 2;
}

void CheckerboardBall::paint_checkerboard(uint32_t* canvas, const SineTables& tables) const {
  const uint8_t i = ceil_index(check_shift_acc);
  const int stripe_row = (static_cast<int>(tables.wave_table[i]) >> 1) & (stripe_rows - 1);
  const int band = static_cast<int>(tables.check_size_table[check_size_phase]);

  const uint32_t* row_a = stripes_a.data() + stripe_row * canvas_width;
  const uint32_t* row_b = stripes_b.data() + stripe_row * canvas_width;
  for (int j = 0; j < half_rows; ++j) {
    const bool even_band = (j / band) % 2 == 0;
    copy_row(even_band ? row_a : row_b, canvas, half_rows + j);
    copy_row(even_band ? row_b : row_a, canvas, half_rows - 1 - j);
  }
}

void CheckerboardBall::move_ball() {
  if (ball_x > right_bound || ball_x < left_bound) {
    ball_speed = random.next() & 2 ? 2 : 1;
    if (ball_x > right_bound) {
      ball_x = static_cast<uint8_t>(right_bound - ball_speed);
      ball_dir = 0;
    } else {
      ball_x = static_cast<uint8_t>(left_bound + ball_speed);
      ball_dir = 1;
    }
  } else {
    ball_x = static_cast<uint8_t>(ball_dir == 1 ? ball_x + ball_speed : ball_x - ball_speed);
  }
}

void CheckerboardBall::draw_ball(uint32_t* canvas, const SineTable& bounce_table) {
  step_ball();
  paint_ball(canvas, bounce_table);
}

void CheckerboardBall::step_ball() {
  ++ball_bounce_phase;
  move_ball();
}

void CheckerboardBall::paint_ball(uint32_t* canvas, const SineTable& bounce_table) const {
  const int top = static_cast<int>(bounce_table[ball_bounce_phase]);
  int f = (ball_x >> 1) & 7;
  if (f == image_count) f = 0;

  const uint32_t* mask = ball_frames.data();
  const uint32_t* image = ball_frames.data() + (1 + f) * ball_frame_pixels;
  for (int r = 0; r < ball_size; ++r) {
    uint32_t* out = canvas + (top + r) * canvas_width + ball_x;
    for (int k = 0; k < ball_size; ++k) {
      const int at = r * ball_size + k;
      if (mask[at] == 0) out[k] = image[at];
    }
  }
}

}  // namespace volmira
