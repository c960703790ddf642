#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace volmira {

// A click of volmira-headless: a left-button press and release at this client
// position, delivered just before show frame `frame`.
struct ScriptedClick {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t frame = 0;
};

// A drop of volmira-headless: this file or folder dropped on the window just
// before show frame `frame`, with the others of the same frame, in order.
struct ScriptedDrop {
  std::string path;
  uint32_t frame = 0;
};

// The command line of volmira-headless:
//   --frames N --out-dir DIR [--tick-ms MS] [--click BUTTON@F]... [--drop PATH@F]...
//   [--snapshot F]... [--audio] [FILE...]
// The files, tune files or folders of them, are played instead of the disk's tunes.
struct HeadlessOptions {
  uint32_t frames = 0;
  std::string out_dir;
  uint32_t tick_ms = 7;
  std::vector<ScriptedClick> clicks;
  std::vector<ScriptedDrop> drops;
  std::vector<uint32_t> snapshots;
  bool audio = false;
  std::vector<std::string> files;
};

// The options, or nothing with `error` saying what is wrong.
std::optional<HeadlessOptions> parse_headless_options(const std::vector<std::string>& args,
                                                      std::string& error);

}  // namespace volmira
