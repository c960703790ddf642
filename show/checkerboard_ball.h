#pragma once

#include <cstdint>
#include <vector>

#include "show/sine_tables.h"

namespace volmira {

// The effect's own pseudo-random generator: a linear congruence on 32 bits that
// yields 15-bit values; never reseeded.
struct BallRandom {
  uint32_t state = 1;

  uint32_t next();
};

// Effect 1: a blue and black checkerboard whose columns slide along a sine and
// whose bands pulse from the centre line, with a 64 × 64 ball rolling and
// bouncing over it.
struct CheckerboardBall {
  static constexpr int stripe_rows = 32;
  static constexpr uint32_t stripe_blue = 0x000000FF;
  static constexpr int ball_size = 64;
  static constexpr int ball_frame_count = 8;  // the mask, then seven images
  static constexpr uint32_t ball_yellow = 0xFFF6FF00;

  // Allocates the stripe sets and the ball frames, all 0.
  CheckerboardBall();

  // Fills a stripe set (32 rows of 256): each row is `pattern` drawn 8 times,
  // 4 pixels per bit, the pattern rotated right by one bit per row.
  static void build_stripes(std::vector<uint32_t>& stripes, uint8_t pattern);
  // Expands the 1-bit ball frames of asset 134.
  void load_ball_frames();
  // One show frame of the board: the step, then every canvas row.
  void draw_checkerboard(uint32_t* canvas, const SineTables& tables);
  // One show frame of the ball: the step, then the ball over the canvas.
  void draw_ball(uint32_t* canvas, const SineTable& bounce_table);
  // Slides the columns and pulses the bands on by one frame.
  void step_checkerboard();
  // Fills every canvas row from the stripe sets, as the board now stands.
  void paint_checkerboard(uint32_t* canvas, const SineTables& tables) const;
  // Rolls and bounces the ball on by one frame.
  void step_ball();
  // Draws the ball where it now is, masked, over the canvas.
  void paint_ball(uint32_t* canvas, const SineTable& bounce_table) const;

  std::vector<uint32_t> stripes_a;
  std::vector<uint32_t> stripes_b;
  std::vector<uint32_t> ball_frames;

  float check_shift_acc = 0.0f;
  uint8_t check_size_phase = 0;
  uint8_t ball_x = 92;
  uint8_t ball_dir = 1;
  uint8_t ball_speed = 1;
  uint8_t ball_bounce_phase = 0;
  BallRandom random;

 private:
  void move_ball();
};

}  // namespace volmira
