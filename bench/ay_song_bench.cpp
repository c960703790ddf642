#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "player/import/ay_tune.h"
#include "player/recorded_tune.h"
#include "sound/music_player.h"
#include "tests/support/ay_bytes.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

// The writes of a frame, taken and dropped as the chip would take them.
class NullBus : public ChipBus {
 public:
  void write(uint32_t cycle, uint8_t reg, uint8_t value) override {
    benchmark::DoNotOptimize(cycle + reg + value);
  }
};

// A song of a typical player's weight: each interrupt about 10000 T-states of work
// (three DJNZ loops of 256), then all 14 registers written from a table, whose
// first byte it then steps on.
std::vector<uint8_t> working_song(uint16_t length = 9000) {
  AyTestSong song;
  song.length = length;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  std::vector<uint8_t> code = {0xc9};
  for (int loop = 0; loop < 3; ++loop) code.insert(code.end(), {0x06, 0x00, 0x10, 0xfe});
  code.insert(code.end(), {0x21, 0x00, 0x90, 0x1e, 0x00,    // LD HL,0x9000; LD E,0
                           0x01, 0xfd, 0xff, 0xed, 0x59,    // LD BC,0xFFFD; OUT (C),E
                           0x06, 0xbf, 0x7e, 0xed, 0x79,    // LD B,0xBF; LD A,(HL); OUT (C),A
                           0x23, 0x1c, 0x7b, 0xfe, 0x0e,    // INC HL; INC E; LD A,E; CP 14
                           0x20, 0xef,                      // JR NZ to the LD BC
                           0x21, 0x00, 0x90, 0x34, 0xc9});  // INC (0x9000); RET
  song.blocks.push_back({0x8000, code});
  song.blocks.push_back({0x9000, {0x40, 0, 0x90, 0, 0x50, 1, 3, 0x38, 15, 13, 12, 6, 0, 14}});
  AyTestFile file;
  file.songs.push_back(song);
  return ay_bytes(file);
}

// The Z80's share of a frame of an AY song: what it adds to the chip's and the
// synthesis' work (BM_BusyTuneFrame), which every tune costs alike.
void BM_AySongFrame(benchmark::State& state) {
  const std::vector<uint8_t> bytes = working_song();
  std::vector<std::unique_ptr<ChipTune>> songs;
  std::vector<AySkipped> skipped;
  read_ay(bytes.data(), bytes.size(), songs, skipped);
  ChipTune& song = *songs.at(0);
  NullBus bus;
  uint32_t frame = 0;
  for (auto _ : state) {
    song.write_frame(frame, bus);
    frame = (frame + 1) % song.frame_count;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AySongFrame)->Unit(benchmark::kMicrosecond);

// A seek to the end of 10 minutes of such a song: its Z80 runs every frame before,
// without sound, as it would have played them.
void BM_SeekToTheEndOfTenMinutesOfAnAySong(benchmark::State& state) {
  constexpr uint16_t ten_minutes = 30000;
  const std::vector<uint8_t> bytes = working_song(ten_minutes);
  std::vector<std::unique_ptr<ChipTune>> songs;
  std::vector<AySkipped> skipped;
  read_ay(bytes.data(), bytes.size(), songs, skipped);
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_chip_tune(*songs.at(0));
  for (auto _ : state) player->seek_to_frame(ten_minutes - 1);
}
BENCHMARK(BM_SeekToTheEndOfTenMinutesOfAnAySong)->Unit(benchmark::kMillisecond);

// The same share for a register recording, as a YM file plays.
void BM_RecordedTuneFrame(benchmark::State& state) {
  TuneRecording recording;
  recording.frame_count = 9000;
  recording.planes.assign(tune_register_planes * recording.frame_count, 7);
  RecordedTune tune(std::move(recording));
  NullBus bus;
  uint32_t frame = 0;
  for (auto _ : state) {
    tune.write_frame(frame, bus);
    frame = (frame + 1) % tune.frame_count;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordedTuneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace volmira
