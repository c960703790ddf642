#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/working_ay_song.h"
#include "player/import/ay_tune.h"
#include "player/recorded_tune.h"
#include "sound/music_player.h"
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

// The registers the songs write each frame.
const std::vector<uint8_t> a_frame = {0x40, 0, 0x90, 0, 0x50, 1, 3, 0x38, 15, 13, 12, 6, 0, 14};

// The Z80's share of a frame of an AY song: what it adds to the chip's and the
// synthesis' work (BM_BusyTuneFrame), which every tune costs alike.
void BM_AySongFrame(benchmark::State& state) {
  const std::vector<uint8_t> bytes = working_ay_song(a_frame);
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

// A seek to the end of 10 minutes of such a song (its Z80 about 10000 T-states a
// frame). With state.range(0) 1, once the song is indexed, as it is after a few
// seconds of play: the replay of the writes recorded, and the Z80 run on from the
// latest checkpoint. With 0, in a song just read, not yet indexed: the seek runs
// its Z80 through every frame before, indexing them as it goes.
void BM_SeekToTheEndOfTenMinutesOfAnAySong(benchmark::State& state) {
  constexpr uint16_t ten_minutes = 30000;
  const std::vector<uint8_t> bytes = working_ay_song(a_frame, ten_minutes);
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  std::vector<std::unique_ptr<ChipTune>> songs;
  std::vector<AySkipped> skipped;
  const auto read_song = [&] {
    player->stop();
    read_ay(bytes.data(), bytes.size(), songs, skipped);
    ChipTune& song = *songs.at(0);
    if (state.range(0) != 0) {
      while (song.prepare_seeks()) {
      }
    }
    player->load_chip_tune(song);
  };
  read_song();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      state.PauseTiming();
      read_song();
      state.ResumeTiming();
    }
    player->seek_to_frame(ten_minutes - 1);
  }
}
BENCHMARK(BM_SeekToTheEndOfTenMinutesOfAnAySong)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Indexing such a song whole, as the player does a share at a time after each frame.
void BM_IndexingTenMinutesOfAnAySong(benchmark::State& state) {
  constexpr uint16_t ten_minutes = 30000;
  const std::vector<uint8_t> bytes = working_ay_song(a_frame, ten_minutes);
  for (auto _ : state) {
    std::vector<std::unique_ptr<ChipTune>> songs;
    std::vector<AySkipped> skipped;
    read_ay(bytes.data(), bytes.size(), songs, skipped);
    while (songs.at(0)->prepare_seeks()) {
    }
  }
}
BENCHMARK(BM_IndexingTenMinutesOfAnAySong)->Unit(benchmark::kMillisecond);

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
