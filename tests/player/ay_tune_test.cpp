#include "player/import/ay_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "player/ay_file.h"
#include "player/chip_tune_recording.h"
#include "player/import/tune_file.h"
#include "sound/music_player.h"
#include "tests/support/ay_bytes.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/heap_counting.h"

namespace volmira {
namespace {

// An interrupt routine at 0x8001 (INIT at 0x8000 returns at once) that writes
// `value` into register `reg` every frame.
AyTestSong writing(uint8_t reg, uint8_t value, uint16_t length, uint16_t fade,
                   const std::string& name = "Song") {
  AyTestSong song;
  song.name = name;
  song.length = length;
  song.fade = fade;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  song.blocks.push_back(
      {0x8000,
       {0xc9, 0x01, 0xfd, 0xff, 0x3e, reg, 0xed, 0x79, 0x06, 0xbf, 0x3e, value, 0xed, 0x79, 0xc9}});
  return song;
}

// Code that never writes the chip.
AyTestSong silent(const std::string& name) {
  AyTestSong song;
  song.name = name;
  song.length = 100;
  song.init = 0x8000;
  song.interrupt = 0x8000;
  song.blocks.push_back({0x8000, {0xc9}});
  return song;
}

AyTestFile file_of(std::vector<AyTestSong> songs) {
  AyTestFile file;
  file.songs = std::move(songs);
  return file;
}

struct Played {
  const char* problem;
  std::vector<std::unique_ptr<ChipTune>> songs;
  std::vector<AySkipped> skipped;
};

Played played(const AyTestFile& file) {
  const std::vector<uint8_t> bytes = ay_bytes(file);
  Played out;
  out.problem = read_ay(bytes.data(), bytes.size(), out.songs, out.skipped);
  return out;
}

struct BusWrite {
  uint32_t cycle;
  uint8_t reg, value;
  bool operator==(const BusWrite&) const = default;
};

class WriteLog : public ChipBus {
 public:
  void write(uint32_t cycle, uint8_t reg, uint8_t value) override {
    writes.push_back({cycle, reg, value});
  }
  std::vector<BusWrite> writes;
};

// Takes the writes without keeping them.
class Register8Bus : public ChipBus {
 public:
  void write(uint32_t, uint8_t reg, uint8_t value) override {
    if (reg == 8) last = value;
  }
  int last = -1;
};

// The writes of each of a song's first `frames` frames (all of them when 0).
std::vector<std::vector<BusWrite>> frames_of(ChipTune& song, uint32_t frames = 0) {
  std::vector<std::vector<BusWrite>> out;
  for (uint32_t f = 0; f < (frames ? frames : song.frame_count); ++f) {
    WriteLog log;
    song.write_frame(f, log);
    out.push_back(log.writes);
  }
  return out;
}

// The routine's OUT to 0xBFFD writes 96 T-states into the frame (see the machine's
// tests): chip cycle 48 at the Spectrum's chip clock of half the CPU's.
constexpr uint32_t write_cycle = 48;

TEST(AyTune, EachSongPlaysItsLengthThenFadesItsAmplitudesAtTheirTimes) {
  Played out = played(file_of({writing(8, 15, 4, 4)}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 1u);
  ChipTune& song = *out.songs[0];
  EXPECT_EQ(song.frame_count, 8u);
  EXPECT_EQ(song.setup.clock_hz, 1773450u);
  EXPECT_EQ(song.setup.rate.frames, 3546900u);
  EXPECT_EQ(song.setup.rate.seconds, 70908u);
  EXPECT_EQ(chip_setup_problem(song.setup), nullptr);
  const auto held = [](uint8_t a) {
    return std::vector<BusWrite>{{0, 8, a}, {0, 9, 0}, {0, 10, 0}};
  };
  const auto with = [](std::vector<BusWrite> writes, BusWrite write) {
    writes.push_back(write);
    return writes;
  };
  // Frame 0 runs the init; the routine writes from frame 1 on; the fade starts at 4.
  const std::vector<std::vector<BusWrite>> expected = {
      {},
      {{write_cycle, 8, 15}},
      {{write_cycle, 8, 15}},
      {{write_cycle, 8, 15}},
      with(held(15), {write_cycle, 8, 15}),
      with(held(11), {write_cycle, 8, 11}),
      with(held(7), {write_cycle, 8, 7}),
      with(held(3), {write_cycle, 8, 3}),
  };
  EXPECT_EQ(frames_of(song), expected);
  // Frame 0 again starts the song again.
  EXPECT_EQ(frames_of(song), expected);
}

// The audio thread plays the song: no frame allocates, the first (which sets the
// machine up again) and the fading ones included.
TEST(AyTune, PlayingAFrameAllocatesNothing) {
  Played out = played(file_of({writing(8, 15, 4, 4)}));
  ASSERT_EQ(out.problem, nullptr);
  ChipTune& song = *out.songs.at(0);
  Register8Bus bus;
  for (uint32_t f = 0; f < song.frame_count; ++f) {
    EXPECT_EQ(allocations_in([&] { song.write_frame(f, bus); }), 0u) << f;
  }
}

TEST(AyTune, AnEnvelopedChannelFadesAsIfAtFullVolume) {
  Played out = played(file_of({writing(9, 0x10, 2, 2)}));
  ASSERT_EQ(out.problem, nullptr);
  const auto frames = frames_of(*out.songs.at(0));
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1].back(), (BusWrite{write_cycle, 9, 0x10}));
  EXPECT_EQ(frames[2].back(), (BusWrite{write_cycle, 9, 15}));
  EXPECT_EQ(frames[3].back(), (BusWrite{write_cycle, 9, 7}));
}

TEST(AyTune, ASongWithoutALengthPlaysThreeMinutesThenFades) {
  Played out = played(file_of({writing(8, 15, 0, 0), writing(8, 15, 0, 100)}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 2u);
  EXPECT_EQ(ay_unknown_length_frames, 9000u);  // 3 minutes at 50 frames a second
  EXPECT_EQ(out.songs[0]->frame_count, ay_unknown_length_frames + ay_unknown_length_fade_frames);
  EXPECT_EQ(out.songs[1]->frame_count, ay_unknown_length_frames + 100);
}

TEST(AyTune, ACpcSongPlaysAtTheCpcsClocks) {
  AyTestSong song = writing(8, 15, 2, 0);
  // LD BC,0xF408; OUT (C),C; LD BC,0xF6C0; OUT (C),C; LD BC,0xF40F; OUT (C),C;
  // LD BC,0xF680; OUT (C),C; RET.
  song.blocks[0].bytes = {0xc9, 0x01, 0x08, 0xf4, 0xed, 0x49, 0x01, 0xc0, 0xf6, 0xed, 0x49,
                          0x01, 0x0f, 0xf4, 0xed, 0x49, 0x01, 0x80, 0xf6, 0xed, 0x49, 0xc9};
  Played out = played(file_of({song}));
  ASSERT_EQ(out.problem, nullptr);
  ChipTune& tune = *out.songs.at(0);
  EXPECT_EQ(tune.setup.clock_hz, 1000000u);
  EXPECT_EQ(tune.setup.rate.frames, 4000000u);
  EXPECT_EQ(tune.setup.rate.seconds, 80000u);
  const auto frames = frames_of(tune);
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0].reg, 8);
  EXPECT_EQ(frames[1][0].value, 15);
}

TEST(AyTune, SongsComeInOrderWithTheirNamesAndTheFilesAuthor) {
  AyTestFile file = file_of({writing(8, 1, 2, 0, "First"), writing(8, 2, 2, 0, "Second")});
  file.author = "The Author";
  Played out = played(file);
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 2u);
  EXPECT_EQ(out.songs[0]->title, "First");
  EXPECT_EQ(out.songs[1]->title, "Second");
  EXPECT_EQ(out.songs[0]->credit, "The Author");
  EXPECT_EQ(frames_of(*out.songs[1])[1], (std::vector<BusWrite>{{write_cycle, 8, 2}}));
}

TEST(AyTune, ASongThatNeverWritesTheChipIsSkippedWithItsName) {
  Played out = played(file_of({silent("Quiet"), writing(8, 3, 2, 0, "Loud")}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 1u);
  EXPECT_EQ(out.songs[0]->title, "Loud");
  ASSERT_EQ(out.skipped.size(), 1u);
  EXPECT_EQ(out.skipped[0].name, "Quiet");
  EXPECT_EQ(out.skipped[0].reason, "its code writes no sound register");

  Played none = played(file_of({silent("Quiet")}));
  ASSERT_NE(none.problem, nullptr);
  EXPECT_EQ(std::string(none.problem), "no song of the AY file writes the sound chip");
}

// Trying the songs of a file that write nothing is bounded: once the file's songs
// have run ay_trial_frames in all, the rest are taken untried.
TEST(AyTune, AFileIsTriedForABoundedTime) {
  std::vector<AyTestSong> songs;
  for (int s = 0; s < 6; ++s) songs.push_back(silent("Quiet " + std::to_string(s + 1)));
  songs.push_back(writing(8, 3, 2, 0, "Loud"));
  Played out = played(file_of(songs));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(ay_trial_frames, 4 * ay_silence_frames);
  ASSERT_EQ(out.skipped.size(), 4u);
  EXPECT_EQ(out.skipped.back().name, "Quiet 4");
  ASSERT_EQ(out.songs.size(), 3u);
  EXPECT_EQ(out.songs[0]->title, "Quiet 5");
  EXPECT_EQ(out.songs[2]->title, "Loud");
}

TEST(AyTune, ABeeperSongIsSkippedAsOne) {
  AyTestSong beeper = silent("Beeper");
  // The interrupt routine: LD A,0x10; OUT (0xFE),A; XOR A; OUT (0xFE),A; RET.
  beeper.interrupt = 0x8001;
  beeper.blocks[0].bytes = {0xc9, 0x3e, 0x10, 0xd3, 0xfe, 0xaf, 0xd3, 0xfe, 0xc9};
  Played out = played(file_of({beeper, writing(8, 3, 2, 0, "Chip")}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.skipped.size(), 1u);
  EXPECT_EQ(out.skipped[0].name, "Beeper");
  EXPECT_EQ(out.skipped[0].reason, "it plays the beeper, which is not emulated");
}

TEST(AyTune, ATuneFileGivesTheSongsItPlays) {
  const std::vector<uint8_t> bytes =
      ay_bytes(file_of({silent("Quiet"), writing(8, 1, 2, 0, "A"), writing(8, 2, 2, 0, "B")}));
  TuneFile file;
  ASSERT_EQ(read_tune_file(bytes, file), nullptr);
  EXPECT_EQ(file.kind, TuneFileKind::ay);
  ASSERT_EQ(file.songs.size(), 2u);
  EXPECT_EQ(file.songs[0]->title, "A");
  EXPECT_EQ(file.songs[1]->title, "B");
  EXPECT_EQ(file.skipped_songs,
            std::vector<std::string>{"Quiet: its code writes no sound register"});
}

TEST(AyTune, ASongsRecordingHoldsTheRegistersEachFrameLeaves) {
  Played out = played(file_of({writing(8, 15, 3, 0, "Recorded")}));
  ASSERT_EQ(out.problem, nullptr);
  const TuneRecording recording = chip_tune_recording(*out.songs.at(0));
  EXPECT_EQ(recording.title, "Recorded");
  EXPECT_EQ(recording.setup.clock_hz, 1773450u);
  ASSERT_EQ(recording.frame_count, 3u);
  EXPECT_EQ(recording.value(8, 0), 0);
  EXPECT_EQ(recording.value(8, 1), 15);
  EXPECT_EQ(recording.value(13, 1), envelope_not_written);
}

TEST(AyFile, DamagedContainersAreRefusedWithAReason) {
  const std::vector<uint8_t> whole = ay_bytes(file_of({writing(8, 1, 2, 0)}));
  std::vector<uint8_t> other_type = whole;
  other_type[4] = 'A';
  std::vector<uint8_t> songs_away = whole;
  songs_away[18] = 0x7f;
  std::vector<uint8_t> many_songs = whole;
  many_songs[16] = 200;
  AyTestSong no_code = writing(8, 1, 2, 0);
  no_code.blocks.clear();
  struct Refusal {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  const std::vector<Refusal> refusals = {
      {"another type", other_type, "an AY file of a type other than EMUL"},
      {"a cut header", std::vector<uint8_t>(whole.begin(), whole.begin() + 12),
       "shorter than an AY header"},
      {"songs outside", songs_away, "AY song list outside the file"},
      {"more songs than the list", many_songs, "AY song list outside the file"},
      {"no code", ay_bytes(file_of({no_code})), "AY song without code to run"},
      {"cut in its block list", std::vector<uint8_t>(whole.begin(), whole.end() - 18),
       "AY block list without its end"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    AyFile file;
    const char* problem = read_ay_file(refusal.bytes.data(), refusal.bytes.size(), file);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(std::string(problem), refusal.reason);
  }
}

TEST(AyFile, BlocksAreCutToTheFileAndToMemory) {
  AyTestSong song = writing(8, 1, 2, 0);
  song.blocks.push_back({0xfff0, std::vector<uint8_t>(32, 0xaa)});
  const std::vector<uint8_t> bytes = ay_bytes(file_of({song}));
  AyFile file;
  ASSERT_EQ(read_ay_file(bytes.data(), bytes.size(), file), nullptr);
  ASSERT_EQ(file.songs.at(0).blocks.size(), 2u);
  EXPECT_EQ(file.songs[0].blocks[1].length, 16u);
  const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 20);
  ASSERT_EQ(read_ay_file(cut.data(), cut.size(), file), nullptr);
  EXPECT_EQ(file.songs[0].blocks[1].length, 12u);
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

std::vector<uint8_t> sound_of(const FakeSoundDevice& device) {
  std::vector<uint8_t> bytes;
  for (const auto& buffer : device.written) bytes.insert(bytes.end(), buffer.begin(), buffer.end());
  return bytes;
}

// A song whose routine counts up a tone's period every frame in its own memory.
AyTestSong counting(uint16_t length, uint16_t fade = 0) {
  AyTestSong song;
  song.name = "Counting";
  song.length = length;
  song.fade = fade;
  song.init = 0x8000;
  song.interrupt = 0x8100;
  song.blocks.push_back({0x8000, {0xaf, 0x32, 0x00, 0x90,                    // counter = 0
                                  0x01, 0xfd, 0xff, 0x3e, 0x07, 0xed, 0x79,  // mixer: tone A
                                  0x06, 0xbf, 0x3e, 0x3e, 0xed, 0x79,        //
                                  0x06, 0xff, 0x3e, 0x08, 0xed, 0x79,        // A at volume 15
                                  0x06, 0xbf, 0x3e, 0x0f, 0xed, 0x79, 0xc9}});
  song.blocks.push_back({0x8100, {0x3a, 0x00, 0x90, 0x3c, 0x32, 0x00, 0x90,  // ++counter
                                  0x01, 0xfd, 0xff, 0x3e, 0x00, 0xed, 0x79,  // register 0
                                  0x06, 0xbf, 0x3a, 0x00, 0x90, 0xed, 0x79, 0xc9}});
  return song;
}

// A seek in a song replays its Z80 from the start without sound, so what sounds from
// there is what a play from the start gives.
TEST(AyTune, ASeekRerunsTheCodeSilentlyAndSoundsAsAPlayFromTheStart) {
  const AyTestSong song = counting(300);
  Played file = played(file_of({song}));
  ASSERT_EQ(file.problem, nullptr);
  ASSERT_EQ(file.songs.size(), 1u);
  ChipTune& tune = *file.songs[0];
  FakeSoundDevice whole_device;
  auto whole = std::make_unique<MusicPlayer>(whole_device);
  whole->load_chip_tune(tune);
  while (!whole->finished) whole->play_frame();
  const std::vector<uint8_t> from_start = sound_of(whole_device);

  FakeSoundDevice seeking_device;
  auto seeking = std::make_unique<MusicPlayer>(seeking_device);
  seeking->load_chip_tune(tune);
  for (int frame = 0; frame < 20; ++frame) seeking->play_frame();
  seeking_device.written.clear();
  seeking->seek_to_frame(200);
  while (!seeking->finished) seeking->play_frame();
  const std::vector<uint8_t> after_seek = sound_of(seeking_device);
  ASSERT_LT(after_seek.size(), from_start.size());
  EXPECT_TRUE(std::equal(after_seek.begin(), after_seek.end(),
                         from_start.end() - static_cast<std::ptrdiff_t>(after_seek.size())));
  EXPECT_FALSE(std::equal(after_seek.begin(), after_seek.end(), from_start.begin()))
      << "the sound after the seek is the song's start";
}

// The counting song, its routine writing register 0 24 times a frame: more than
// the 16 a frame its index keeps, which then reaches about two thirds of the song.
AyTestSong chatty(uint16_t length) {
  AyTestSong song = counting(length);
  song.blocks[1].bytes = {0x3a, 0x00, 0x90, 0x3c, 0x32, 0x00, 0x90,  // ++counter
                          0x5f, 0x16, 0x18, 0x2e, 0x00,              // E = counter, D = 24, L = 0
                          0x01, 0xfd, 0xff, 0xed, 0x69,              // LD BC,0xFFFD; OUT (C),L
                          0x06, 0xbf, 0xed, 0x59,                    // LD B,0xBF; OUT (C),E
                          0x1c, 0x15, 0x20, 0xf3, 0xc9};  // INC E; DEC D; JR NZ back; RET
  return song;
}

std::vector<uint8_t> sound_from_start(ChipTune& tune) {
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_chip_tune(tune);
  while (!player->finished) player->play_frame();
  return sound_of(device);
}

// However far the song is indexed when the seek comes (not at all, in part, or
// whole, or as far as its index holds) and wherever the play stands (before the
// frame or past it), the sound from the seek on is that of a play from the start:
// the songs (the first's last 200 frames a fade) are long enough for checkpoints
// at frames 1, 1025 and 2049, and each share indexes 256 frames (4 reach frame
// 1024, 40 the end). Neither the indexing nor the seek allocates.
TEST(AyTune, ASeekSoundsAsAPlayFromTheStartHoweverFarTheSongIsIndexed) {
  constexpr uint16_t length = 2600;
  const AyTestFile songs[] = {file_of({counting(length - 200, 200)}), file_of({chatty(length)})};
  std::vector<std::vector<uint8_t>> from_start;
  for (const AyTestFile& song : songs) {
    Played reference = played(song);
    ASSERT_EQ(reference.problem, nullptr);
    from_start.push_back(sound_from_start(*reference.songs.at(0)));
  }

  struct SeekCase {
    int song;
    uint32_t shares, played, frame;
  };
  for (const SeekCase c :
       {SeekCase{0, 0, 0, 1500}, SeekCase{0, 0, 3, 2500}, SeekCase{0, 4, 0, 1026},
        SeekCase{0, 4, 0, 1300}, SeekCase{0, 40, 0, 1026}, SeekCase{0, 40, 0, 700},
        SeekCase{0, 40, 0, length - 1}, SeekCase{0, 0, 2300, 1500}, SeekCase{0, 0, 2300, 2200},
        SeekCase{1, 0, 0, 2000}, SeekCase{1, 40, 0, 2400}, SeekCase{1, 0, 2300, 1900}}) {
    SCOPED_TRACE(testing::Message() << "song " << c.song << ", " << c.shares << " shares indexed, "
                                    << c.played << " frames played, a seek to frame " << c.frame);
    Played file = played(songs[c.song]);
    ChipTune& tune = *file.songs.at(0);
    for (uint32_t share = 0; share < c.shares; ++share) {
      EXPECT_EQ(allocations_in([&] { tune.prepare_seeks(); }), 0u);
    }
    FakeSoundDevice seeking_device;
    auto seeking = std::make_unique<MusicPlayer>(seeking_device);
    seeking->load_chip_tune(tune);
    for (uint32_t frame = 0; frame < c.played; ++frame) seeking->play_frame();
    seeking_device.written.clear();
    EXPECT_EQ(allocations_in([&] { seeking->seek_to_frame(c.frame); }), 0u);
    EXPECT_EQ(seeking->frame_index, c.frame);
    while (!seeking->finished) seeking->play_frame();
    const std::vector<uint8_t> after_seek = sound_of(seeking_device);
    const std::vector<uint8_t>& whole = from_start[c.song];
    ASSERT_LT(after_seek.size(), whole.size());
    EXPECT_TRUE(std::equal(after_seek.begin(), after_seek.end(),
                           whole.end() - static_cast<std::ptrdiff_t>(after_seek.size())))
        << "the sound after the seek differs";
  }
}

// A song indexed ahead plays the frames its index holds from the record, and the
// rest from its own Z80: every write, at its cycle, as a song never indexed gives,
// the chatty one's beyond its index included.
TEST(AyTune, ASongIndexedAheadWritesAsItsCodeDoes) {
  for (const AyTestSong& song : {counting(1300, 200), chatty(2600)}) {
    Played fresh = played(file_of({song}));
    Played indexed = played(file_of({song}));
    ChipTune& ahead = *indexed.songs.at(0);
    while (ahead.prepare_seeks()) {
    }
    EXPECT_EQ(frames_of(ahead), frames_of(*fresh.songs.at(0)));
  }
}

// A seek asked of the audio thread past the frames indexed waits while it indexes
// more before each frame, the song playing on meanwhile, rather than running the
// Z80 through them all at once; once made, it sounds as a play from the start.
TEST(AyTune, ASeekAskedForPastTheFramesIndexedIsMadeOnceTheyAreIndexed) {
  const AyTestFile songs = file_of({counting(2600)});
  Played reference = played(songs);
  ASSERT_EQ(reference.problem, nullptr);
  const std::vector<uint8_t> from_start = sound_from_start(*reference.songs.at(0));
  Played file = played(songs);
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_chip_tune(*file.songs.at(0));
  player->play_frame();
  player->request_seek(2500);
  uint32_t frames_waited = 0;
  size_t sound_before_seek = 0;
  while (player->seeks_made == 0) {
    EXPECT_EQ(player->frame_index, 1 + frames_waited) << "the song plays on";
    sound_before_seek = device.written.size();
    player->play_frame();
    ++frames_waited;
  }
  EXPECT_GT(frames_waited, 1u);
  EXPECT_EQ(player->frame_index, 2501u);
  while (!player->finished) player->play_frame();
  const std::vector<uint8_t> all = sound_of(device);
  size_t before = 0;
  for (size_t b = 0; b < sound_before_seek; ++b) before += device.written[b].size();
  const std::vector<uint8_t> after_seek(all.begin() + static_cast<std::ptrdiff_t>(before),
                                        all.end());
  ASSERT_LT(after_seek.size(), from_start.size());
  EXPECT_TRUE(std::equal(after_seek.begin(), after_seek.end(),
                         from_start.end() - static_cast<std::ptrdiff_t>(after_seek.size())));
}

}  // namespace
}  // namespace volmira
