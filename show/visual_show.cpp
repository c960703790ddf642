#include "show/visual_show.h"

#include <algorithm>

namespace volmira {

namespace {

constexpr int quadrant_width = 128;
constexpr int quadrant_height = 96;
// Top-left corners: top left, top right, bottom right, bottom left, so a
// transition closes clockwise and opens the other way round.
constexpr uint8_t quadrant_x[4] = {0, 128, 128, 0};
constexpr uint8_t quadrant_y[4] = {0, 0, 96, 96};

// The bar template climbs from a dark blue-green to row 8 and back.
constexpr uint32_t bar_template_start = 0xFF08E958;
constexpr uint32_t bar_template_step = 0x00101014;
// Complementary patterns, so the two stripe sets exchange blue and black.
constexpr uint8_t stripes_a_pattern = 0xF0;
constexpr uint8_t stripes_b_pattern = 0x0F;

// The raster bars fill only the rows their bars cover and leave the others as the
// last picture left them: theirs is the one effect whose picture builds on the
// one before. Every other effect sets each pixel (the dot sphere clears first).
constexpr uint8_t raster_bars_effect = 0;

}  // namespace

VisualShow::VisualShow(ShowHost& host, SoundDevice& device, TuneSupply* tune_files,
                       bool list_coming)
    : canvas(canvas_width * canvas_height, 0), host_(host) {
  precompute_effects();
  tables = SineTables::build();
  scroller.init_scroll_slots();
  rotozoomer.load_texture();
  player = std::make_unique<MusicPlayer>(device);
  transport =
      std::make_unique<Transport>(host.controls(), *player, slider, tune_files, list_coming);
  transport->start();
  // Last, so that everything the audio thread reads exists before it runs.
  player->start_audio_thread();
}

// Every image the effects draw from is built here, once, in a fixed order, so a
// show frame only looks things up.
void VisualShow::precompute_effects() {
  raster_bars.build_bar_template(bar_template_start, bar_template_step);
  CheckerboardBall::build_stripes(checkerboard_ball.stripes_a, stripes_a_pattern);
  CheckerboardBall::build_stripes(checkerboard_ball.stripes_b, stripes_b_pattern);
  slider.load_small_font();
  scroller.load_big_font();
  checkerboard_ball.load_ball_frames();
  XorRings::draw_rings(xor_rings.rings_a, XorRings::ring_colour);
  XorRings::draw_rings(xor_rings.rings_b, XorRings::ring_colour);
  dot_sphere.build_sphere();
}

void VisualShow::tick() {
  if (!host_.frame_due()) return;
  step_frame();
  picture_pending_ = true;
  if (!host_.asks_for_pictures()) {
    draw();
  } else if (effect_index == raster_bars_effect) {
    // The next frame draws over this picture: it is needed in the canvas whether
    // or not a paint shows it.
    draw_picture();
  }
}

void VisualShow::draw() {
  if (picture_pending_) draw_picture();
  if (compose_pending_) compose();
}

void VisualShow::step_frame() {
  count_down_to_transition();
  transport->transport_step();
  slider.info_slider_step(tables.ease_table, host_.skin());
  step_effect();
  run_transition();
  scroller.step_scroller();
  picture_levels_ = read_meter_levels(player->registers);
}

// The blanking runs after the effect and before the scroller and the meters, so
// these two stay visible through a transition.
void VisualShow::draw_picture() {
  picture_pending_ = false;
  paint_effect();
  blank_quadrants(picture_blanked_);
  scroller.paint_scroller(canvas.data(), tables.wave_table);
  paint_level_meters(canvas.data(), picture_levels_);
  compose_pending_ = true;
}

void VisualShow::count_down_to_transition() {
  if (transition_phase != showing) return;
  if (--effect_timer == 0) {
    effect_timer = effect_frames;
    transition_phase = closing;
  }
}

void VisualShow::step_effect() {
  picture_effect_ = effect_index;
  switch (effect_index) {
    case 0:
      raster_bars.step_raster_bars();
      break;
    case 1:
      checkerboard_ball.step_checkerboard();
      checkerboard_ball.step_ball();
      break;
    case 2:
      xor_rings.step_xor_rings();
      break;
    case 3:
      dot_sphere.step_dot_sphere();
      break;
    case 4:
      rotozoomer.step_rotozoomer();
      break;
  }
}

void VisualShow::paint_effect() {
  switch (picture_effect_) {
    case 0:
      raster_bars.paint_raster_bars(canvas.data(), tables.bar_wave);
      break;
    case 1:
      checkerboard_ball.paint_checkerboard(canvas.data(), tables);
      checkerboard_ball.paint_ball(canvas.data(), tables.bounce_table);
      break;
    case 2:
      xor_rings.paint_xor_rings(canvas.data(), tables.wave_table);
      break;
    case 3:  // the dots draw on a cleared canvas
      clear_canvas();
      dot_sphere.paint_dot_sphere(canvas.data());
      break;
    case 4:
      rotozoomer.paint_rotozoomer(canvas.data());
      break;
  }
}

bool VisualShow::quadrant_step_due() {
  if (--quadrant_countdown != 0) return false;
  quadrant_countdown = quadrant_frames;
  return true;
}

// The old effect has drawn when the last quadrant closes; the opening phase then
// starts in the same frame, so that frame blanks three quadrants and then all four.
// The picture blanks the most quadrants the frame blanks: they include the others.
void VisualShow::run_transition() {
  picture_blanked_ = 0;
  if (transition_phase == closing) {
    picture_blanked_ = blanked_quadrants;
    if (quadrant_step_due()) ++blanked_quadrants;
    if (blanked_quadrants == quadrant_count) {
      transition_phase = opening;
      effect_index = (effect_index + 1) % effect_count;
    }
  }
  if (transition_phase == opening) {
    picture_blanked_ = std::max(picture_blanked_, blanked_quadrants);
    if (quadrant_step_due()) --blanked_quadrants;
    if (blanked_quadrants == 0) transition_phase = showing;
  }
}

void VisualShow::blank_quadrants(uint8_t count) {
  for (int k = 0; k < count; ++k) {
    for (int y = quadrant_y[k]; y < quadrant_y[k] + quadrant_height; ++y) {
      std::fill_n(canvas.data() + y * canvas_width + quadrant_x[k], quadrant_width, 0);
    }
  }
}

void VisualShow::clear_canvas() {
  std::fill(canvas.begin(), canvas.end(), 0);
}

void VisualShow::compose() {
  compose_pending_ = false;
  PixelImage& skin = host_.skin();
  for (int r = 0; r < canvas_height; ++r) {
    std::copy_n(canvas.data() + r * canvas_width, canvas_width,
                skin.pixels.data() + (canvas_y + r) * skin.width + canvas_x);
  }
}

}  // namespace volmira
