#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/ay_file.h"
#include "player/import/ay_machine.h"
#include "player/import/ay_seek_index.h"
#include "player/import/ay_song_run.h"
#include "sound/chip_tune.h"

namespace volmira {

// A song without a length in its file plays this long, then fades.
constexpr uint32_t ay_unknown_length_frames = 3 * 60 * 50;
// The fade of a song without a length whose file gives no fade either.
constexpr uint32_t ay_unknown_length_fade_frames = 5 * 50;
// A song whose code writes no chip register in its first frames is taken for broken.
constexpr uint32_t ay_silence_frames = 10 * 50;
// The frames of Z80 code a file's songs are tried for in all, which bounds the time
// a file of many songs that write nothing takes to read: 0.2 s or so.
constexpr uint32_t ay_trial_frames = 4 * ay_silence_frames;

// One song of an AY file played as the chip's tune: its Z80 runs one frame each
// time the player asks for one, on the audio thread, and every chip write goes to
// the chip at its T-state (as AySongRun tells). After each frame played it indexes
// a few more frames of the song ahead, so that a seek replays their writes without
// the Z80 and runs it on only from the latest checkpoint before the frame sought;
// a seek asked for past the frames indexed waits while more are indexed.
class AySongTune : public ChipTune {
 public:
  // The frames indexed after each frame played: about 1.5 ms of a typical song's Z80.
  static constexpr uint32_t frames_indexed_per_frame = 256;
  // The frames indexed before each frame while a seek asked for waits for them:
  // about 6 ms, so that a seek to the end of 10 minutes not yet indexed is made
  // within about 30 frames, the tune playing on meanwhile.
  static constexpr uint32_t frames_indexed_for_a_seek = 1024;

  AySongTune(std::shared_ptr<const std::vector<uint8_t>> file, AySong song, const AyTiming& timing);

  void write_frame(uint32_t frame, ChipBus& bus) override;
  void replay_frame(uint32_t frame, ChipBus& bus) override;
  bool prepare_seeks() override;
  bool prepare_seek_to(uint32_t frame) override;

  uint32_t length_frames() const { return length_frames_; }
  uint32_t fade_frames() const { return fade_frames_; }

 private:
  // Brings the run to `frame`: on from where it stands, or from the latest
  // checkpoint at or before it when that is nearer, or from the start.
  void go_to(uint32_t frame);

  std::shared_ptr<const std::vector<uint8_t>> file_;
  AySong song_;
  uint32_t length_frames_, fade_frames_;
  AySongRun run_;
  AySeekIndex index_;
};

// One song of an AY file that cannot be played, and why.
struct AySkipped {
  std::string name;
  std::string reason;
};

// The songs of an AY (EMUL) file as chip tunes, in the file's order, each titled by
// its name and credited to the file's author: a song without a length plays
// ay_unknown_length_frames and then its fade, or ay_unknown_length_fade_frames.
// Each song's first ay_silence_frames frames are run once here: a song that writes
// no chip register in them is left out, named in `skipped` (as a beeper song when
// it moved the Spectrum's beeper, which is not emulated), and the ports it
// writes tell a CPC song from a ZX Spectrum one. Once a file's songs have been run
// for ay_trial_frames in all, the rest are taken untried, as ZX Spectrum songs. Returns why the
// file cannot be played at all, or null.
const char* read_ay(const uint8_t* data, size_t size, std::vector<std::unique_ptr<ChipTune>>& songs,
                    std::vector<AySkipped>& skipped);

}  // namespace volmira
