#include "show/visual_show.h"

#include <algorithm>

#include "player/playlist.h"
#include "show/level_meters.h"

namespace volmira {

namespace {

constexpr int quadrant_width = 128;
constexpr int quadrant_height = 96;
// Top-left corners: top left, top right, bottom right, bottom left, so a
// transition closes clockwise and opens the other way round.
constexpr uint8_t quadrant_x[4] = {0, 128, 128, 0};
constexpr uint8_t quadrant_y[4] = {0, 0, 96, 96};

}  // namespace

VisualShow::VisualShow(ShowHost& host, SoundDevice& device)
    : canvas(canvas_width * canvas_height, 0), host_(host) {
  precompute_effects();
  tables = SineTables::build();
  player = std::make_unique<MusicPlayer>(device);
  transport = std::make_unique<Transport>(host.controls(), *player, slider);
  player->load_tune(static_cast<uint32_t>(playlist[transport->playlist_index]));
  slider.reset_info_slider(player->title, player->credit);
  // Last, so that everything the audio thread reads exists before it runs.
  player->start_audio_thread();
}

// Every image the effects draw from is built here, once, in a fixed order, so a
// show frame only looks things up.
void VisualShow::precompute_effects() {
  slider.load_small_font();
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
    case 0:  // raster bars
      break;
    case 1:  // checkerboard, then the bouncing ball
      break;
    case 2:  // XOR rings
      break;
    case 3:  // dot sphere, on a cleared canvas
      clear_canvas();
      break;
    case 4:  // rotozoomer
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
