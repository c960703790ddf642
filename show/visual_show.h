#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "show/checkerboard_ball.h"
#include "show/dot_sphere.h"
#include "show/info_slider.h"
#include "show/level_meters.h"
#include "show/raster_bars.h"
#include "show/rotozoomer.h"
#include "show/show_host.h"
#include "show/show_part.h"
#include "show/sine_scroller.h"
#include "show/sine_tables.h"
#include "show/transport.h"
#include "show/xor_rings.h"
#include "sound/music_player.h"
#include "sound/sound_device.h"

namespace volmira {

// The visual show: the one timed part. Its set-up builds every buffer and table
// the show draws from, creates the music player and starts the first tune; each
// show frame runs the transport, the information slider, the current effect, the
// quadrant transition between effects, the scroller and the level meters, and
// then copies the effect canvas into the skin. A frame is a step of the show's
// state and a picture drawn from it; for a host that asks for pictures before it
// shows the skin, the picture waits for that, unless the next frame draws over it.
class VisualShow : public ShowPart {
 public:
  static constexpr int canvas_width = 256;
  static constexpr int canvas_height = 192;
  static constexpr int canvas_x = 5;  // the canvas's top-left pixel in the skin
  static constexpr int canvas_y = 39;
  static constexpr int effect_count = 5;
  static constexpr int32_t effect_frames = 1978;  // show frames an effect runs before it closes
  static constexpr int32_t quadrant_frames = 25;  // show frames per quadrant of a transition
  static constexpr uint8_t quadrant_count = 4;

  enum TransitionPhase : uint8_t { showing = 0, closing = 1, opening = 2 };

  // With a supply of tune files, the show plays the lists that come from it instead
  // of its own tunes; with `list_coming`, from the first, given at start-up.
  VisualShow(ShowHost& host, SoundDevice& device, TuneSupply* tune_files = nullptr,
             bool list_coming = false);

  // Runs a show frame when the Application's pacing grants one; otherwise nothing.
  void tick() override;
  // Draws the last show frame's picture into the canvas and the canvas into the
  // skin, where either waits to be done.
  void draw() override;

  // Sets quadrants 0 to count − 1 of the canvas to black.
  void blank_quadrants(uint8_t count);
  void clear_canvas();
  // Copies the canvas into the skin at column 5, row 39.
  void compose();

  InfoSlider slider;
  std::vector<uint32_t> canvas;
  RasterBars raster_bars;
  CheckerboardBall checkerboard_ball;
  XorRings xor_rings;
  DotSphere dot_sphere;
  Rotozoomer rotozoomer;
  SineScroller scroller;
  SineTables tables;
  std::unique_ptr<MusicPlayer> player;
  std::unique_ptr<Transport> transport;

  // Sequencer state.
  uint8_t effect_index = 0;
  uint8_t transition_phase = showing;
  uint8_t blanked_quadrants = 0;
  int32_t effect_timer = effect_frames;
  int32_t quadrant_countdown = quadrant_frames;

 private:
  void precompute_effects();
  void step_frame();
  // Draws the last step's picture into the canvas.
  void draw_picture();
  void count_down_to_transition();
  void step_effect();
  void paint_effect();
  void run_transition();
  // Counts a frame of the current quadrant; true when the next quadrant is due.
  bool quadrant_step_due();

  ShowHost& host_;
  // What the last step left for its picture to show.
  bool picture_pending_ = false;  // the canvas lacks the last frame's picture
  bool compose_pending_ = false;  // the skin lacks the canvas
  uint8_t picture_effect_ = 0;
  uint8_t picture_blanked_ = 0;
  MeterLevels picture_levels_{};
};

}  // namespace volmira
