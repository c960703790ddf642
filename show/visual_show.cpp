#include "show/visual_show.h"

#include <algorithm>

#include "show/level_meters.h"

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

}  // namespace

VisualShow::VisualShow(ShowHost& host, SoundDevice& device, std::unique_ptr<TuneList> tunes)
    : canvas(canvas_width * canvas_height, 0), host_(host) {
  precompute_effects();
  tables = SineTables::build();
  scroller.init_scroll_slots();
  rotozoomer.load_texture();
  player = std::make_unique<MusicPlayer>(device);
  transport = std::make_unique<Transport>(host.controls(), *player, slider, std::move(tunes));
  transport->start_current_entry();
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
  count_down_to_transition();
  transport->transport_step();
  slider.info_slider_step(tables.ease_table, host_.skin());
  run_effect();
  run_transition();
  // The scroller and the meters draw after the blanking, so they stay visible
  // through a transition.
  scroller.draw_scroller(canvas.data(), tables.wave_table);
  draw_level_meters(canvas.data(), player->registers);
  compose();
}

void VisualShow::count_down_to_transition() {
  if (transition_phase != showing) return;
  if (--effect_timer == 0) {
    effect_timer = effect_frames;
    transition_phase = closing;
  }
}

void VisualShow::run_effect() {
  switch (effect_index) {
    case 0:
      raster_bars.draw_raster_bars(canvas.data(), tables.bar_wave);
      break;
    case 1:
      checkerboard_ball.draw_checkerboard(canvas.data(), tables);
      checkerboard_ball.draw_ball(canvas.data(), tables.bounce_table);
      break;
    case 2:
      xor_rings.draw_xor_rings(canvas.data(), tables.wave_table);
      break;
    case 3:  // the dots draw on a cleared canvas
      clear_canvas();
      dot_sphere.draw_dot_sphere(canvas.data());
      break;
    case 4:
      rotozoomer.draw_rotozoomer(canvas.data());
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
void VisualShow::run_transition() {
  if (transition_phase == closing) {
    blank_quadrants(blanked_quadrants);
    if (quadrant_step_due()) ++blanked_quadrants;
    if (blanked_quadrants == quadrant_count) {
      transition_phase = opening;
      effect_index = (effect_index + 1) % effect_count;
    }
  }
  if (transition_phase == opening) {
    blank_quadrants(blanked_quadrants);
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
  PixelImage& skin = host_.skin();
  for (int r = 0; r < canvas_height; ++r) {
    std::copy_n(canvas.data() + r * canvas_width, canvas_width,
                skin.pixels.data() + (canvas_y + r) * skin.width + canvas_x);
  }
}

}  // namespace volmira
