/*
 * Parses the command line of a scripted run into HeadlessOptions. One pass over the arguments
 * sorts them into the --audio switch, files and options with a value; clicks and drops are split
 * at their @ into a target and a show frame. Button names become client positions through the same
 * hit areas that skin_controls.h declares. Checks that need the whole line, such as required
 * options and frames beyond the run, wait until the pass is over. The first problem found ends the
 * parse with its text in `error`.
 */
#include "app/headless_options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/program_options.h"
#include "app/skin_controls.h"
#include "app/whole_number.h"

namespace volmira {

namespace {

struct NamedSpot {
  const char* name;
  PixelRange columns;
  PixelRange rows;
};

// Every button and hot spot a click can name, with its hit area.
constexpr NamedSpot click_targets[] = {
    {"prev", button_hit_columns, button_hits[0].rows},
    {"play", button_hit_columns, button_hits[1].rows},
    {"stop", button_hit_columns, button_hits[2].rows},
    {"next", button_hit_columns, button_hits[3].rows},
    {"mode", button_hit_columns, button_hits[4].rows},
    {"close", hot_spot_columns, close_hot_spot_rows},
    {"minimise", hot_spot_columns, minimize_hot_spot_rows},
};

// The options that take the next argument as their value.
constexpr std::string_view valued_options[] = {"--frames", "--out-dir",  "--tick-ms",
                                               "--click",  "--snapshot", "--drop"};

// Integer division drops the half: a range from 10 to 15 gives 12.
constexpr int32_t centre(PixelRange range) {
  return (range.first + range.last) / 2;
}

// A whole decimal number of at least `minimum`, nothing else.
std::optional<uint32_t> parse_count(const std::string& text, uint32_t minimum) {
  const std::optional<uint32_t> value = parse_whole_number<uint32_t>(text);
  // A failed parse and a number below the minimum look the same to the caller, which words the
  // message for its own option.
  if (!value || *value < minimum) return {};
  return value;
}

std::optional<ScriptedClick> parse_click(const std::string& text) {
  const size_t at = text.find('@');
  if (at == std::string::npos) return {};
  const std::optional<uint32_t> frame = parse_count(text.substr(at + 1), 1);
  if (!frame) return {};
  for (const NamedSpot& spot : click_targets) {
    // The text before the @ must be the whole name: "stop@40" clicks the middle of the stop button
    // before frame 40, while "sto@40" matches nothing and is refused.
    if (text.compare(0, at, spot.name) == 0 && at == std::char_traits<char>::length(spot.name))
      return ScriptedClick{centre(spot.columns), centre(spot.rows), *frame};
  }
  return {};
}

// PATH@FRAME, the frame after the last @.
std::optional<ScriptedDrop> parse_drop(const std::string& text) {
  const size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0) return {};
  const std::optional<uint32_t> frame = parse_count(text.substr(at + 1), 1);
  if (!frame) return {};
  return ScriptedDrop{text.substr(0, at), *frame};
}

}  // namespace

std::optional<HeadlessOptions> parse_headless_options(const std::vector<std::string>& args,
                                                      std::string& error) {
  // Sets the message and yields the empty result in one step, so that each refusal below is a
  // single return. On success `error` keeps whatever the caller had in it.
  const auto reject = [&error](std::string text) {
    error = std::move(text);
    return std::optional<HeadlessOptions>{};
  };
  HeadlessOptions options;
  bool frames_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--audio") {
      options.audio = true;
      continue;
    }
    if (!is_option(flag)) {
      options.files.push_back(flag);
      continue;
    }
    // Unknown options are refused before the value is looked for, so a misspelt last argument is
    // reported as unknown and not as lacking a value.
    if (std::find(std::begin(valued_options), std::end(valued_options), flag) ==
        std::end(valued_options)) {
      return reject(unknown_option(flag));
    }
    if (i + 1 == args.size()) return reject(flag + " needs a value");
    // The value is taken as it stands, even when it starts with '-': "--out-dir --audio" names a
    // directory and does not switch the audio on.
    const std::string& value = args[++i];
    if (flag == "--frames") {
      const auto n = parse_count(value, 1);
      if (!n) return reject("--frames needs a whole number of at least 1");
      options.frames = *n;
      frames_given = true;
    } else if (flag == "--out-dir") {
      if (value.empty()) return reject("--out-dir needs a directory");
      options.out_dir = value;
    } else if (flag == "--tick-ms") {
      const auto ms = parse_count(value, 1);
      if (!ms) return reject("--tick-ms needs a whole number of at least 1");
      options.tick_ms = *ms;
    } else if (flag == "--click") {
      const auto click = parse_click(value);
      if (!click)
        return reject(
            "--click needs BUTTON@FRAME, BUTTON one of prev, play, stop, next, "
            "mode, close, minimise and FRAME at least 1");
      options.clicks.push_back(*click);
    } else if (flag == "--drop") {
      const auto drop = parse_drop(value);
      if (!drop) return reject("--drop needs PATH@FRAME, FRAME at least 1");
      options.drops.push_back(*drop);
    } else {  // --snapshot
      // This branch takes whatever the others leave over. A new entry in valued_options needs a
      // branch of its own above, or its value would be read as a snapshot frame.
      const auto frame = parse_count(value, 1);
      if (!frame) return reject("--snapshot needs a frame number of at least 1");
      options.snapshots.push_back(*frame);
    }
  }
  if (!frames_given) return reject("--frames N is required");
  if (options.out_dir.empty()) return reject("--out-dir DIR is required");
  // The frame checks come after the loop because --frames may stand behind the options it limits.
  // The last frame itself is allowed: with --frames 100, a snapshot at 100 passes and one at 101
  // is refused.
  for (uint32_t frame : options.snapshots) {
    if (frame > options.frames)
      return reject("--snapshot " + std::to_string(frame) + " lies beyond --frames");
  }
  for (const ScriptedClick& click : options.clicks) {
    if (click.frame > options.frames)
      return reject("--click at frame " + std::to_string(click.frame) + " lies beyond --frames");
  }
  for (const ScriptedDrop& drop : options.drops) {
    if (drop.frame > options.frames)
      return reject("--drop at frame " + std::to_string(drop.frame) + " lies beyond --frames");
  }
  return options;
}

}  // namespace volmira
