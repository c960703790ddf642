/*
 * Runs the window's message loop and paces the show. A turn drains the message queue, ticks the
 * parts, asks for a repaint and waits for the time left before the next show frame. The pacing
 * hangs on pacing_origin: frame_due restarts it when it grants a frame, and ms_until_frame_due
 * only measures from it. A start-up step that fails goes through fatal_error, which ends the
 * process.
 */
#include "app/application.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace volmira {

Application::Application(Platform& platform) : platform(platform) {
  perf_frequency = platform.counter_frequency();
  if (perf_frequency == 0) fatal_error("QPF failed!");
}

void Application::create_window(const char* title, int32_t window_width, int32_t window_height) {
  width = window_width;
  height = window_height;
  if (!platform.register_window_class(title)) fatal_error("Window registration failed!");
  reset_controls();
  build_skin();
  const Point screen = platform.screen_size();
  const Point origin = {centred(screen.x, width), centred(screen.y, height)};
  if (!platform.create_window(title, origin, width, height)) {
    fatal_error("Can't create the window!");
  }
}

bool Application::add_part(ShowPart& part) {
  // The table keeps a pointer, not a copy, so the part must live as long as the loop runs; a full
  // table is left unchanged.
  if (part_count == max_parts) return false;
  parts[part_count++] = &part;
  return true;
}

void Application::run_message_loop() {
  while (run_turn()) {
  }
}

bool Application::run_turn() {
  Message message;
  while (platform.peek_message(message)) {
    handle_message(message);
    // Quit ends the turn at once: messages behind it stay queued and the parts get no further
    // tick.
    if (message.kind == MessageKind::quit) return false;
  }
  idle_tick();
  platform.wait_for_message(ms_until_frame_due());
  return true;
}

void Application::idle_tick() {
  run_parts();
  platform.invalidate_window();
}

void Application::run_parts() {
  for (int32_t i = 0; i < part_count; ++i) {
    ShowPart& part = *parts[i];
    if (!part.started) {
      part.started = true;
      pacing_origin = platform.tick_count();
    }
    part.tick();
  }
}

void Application::draw_parts() {
  for (int32_t i = 0; i < part_count; ++i) parts[i]->draw();
}

bool Application::frame_due() {
  const uint32_t elapsed = platform.time_ms() - pacing_origin;
  if (elapsed < frame_interval_ms) return false;
  // Restarting from now, instead of adding one interval, drops missed frames: 20 ms after the last
  // grant one frame is due, not three.
  pacing_origin = platform.time_ms();
  platform.note_show_frame();
  return true;
}

uint32_t Application::ms_until_frame_due() {
  // Without parts nothing is paced; a pause of one interval keeps the loop from spinning.
  if (part_count == 0) return frame_interval_ms;
  const uint32_t elapsed = platform.time_ms() - pacing_origin;
  return elapsed < frame_interval_ms ? frame_interval_ms - elapsed : 0;
}

void Application::fatal_error(const char* format, ...) {
  char text[fatal_text_length + 1];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "%s\n", text);
  platform.message_box(text, "bug...");
  std::exit(EXIT_FAILURE);
}

}  // namespace volmira
