#include "show/transport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "assets/asset_lookup.h"
#include "player/recorded_tune.h"
#include "player/tune_format.h"
#include "show/playlist.h"
#include "tests/show/fake_tune_supply.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

using Button = bool ControlFlags::*;

struct TransportFixture : ::testing::Test {
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);
  InfoSlider slider;
  ControlFlags controls;
  FakeTuneSupply supply;
  Transport transport{controls, *player, slider, &supply};
  SineTables tables = SineTables::build();
  PixelImage skin;

  TransportFixture() {
    skin.width = 286;
    skin.height = 236;
    skin.pixels.assign(286 * 236, 0);
    // The slider has a full-sized font before it is given text, and the tune is loaded first
    // because that text is its title and credit.
    slider.small_font.assign(InfoSlider::glyph_count * InfoSlider::glyph_pixels, 0xFFFFFFFF);
    player->load_tune(playlist[0]);
    slider.reset_info_slider(player->title, player->credit);
  }

  // What the button feedback does for a click: the flag, then the pending mark
  // at the next paint. The flag stays set until `release`.
  void click(Button button) {
    controls.*button = true;
    controls.press_pending = true;
  }
  void release() {
    for (Button b :
         {&ControlFlags::play_pressed, &ControlFlags::next_pressed, &ControlFlags::prev_pressed,
          &ControlFlags::stop_pressed, &ControlFlags::mode_pressed})
      controls.*b = false;
  }
  // A click acted on by the next step, its pressed look lasting 30 frames.
  void click_and_hold(Button button) {
    click(button);
    // Only the first of the 30 steps should find the pending mark; the other 29 see just the flag,
    // so a transport acting on the flag alone would repeat the action.
    for (int i = 0; i < 30; ++i) transport.transport_step();
    release();
  }
  void play_frames(int n) {
    for (int i = 0; i < n; ++i) player->play_frame();
  }
  // The tune of this playlist entry is the one loaded.
  ::testing::AssertionResult loaded(int entry) const {
    if (transport.playlist_index != entry)
      return ::testing::AssertionFailure() << "playlist_index " << transport.playlist_index;
    // Compares the address of the tune data, not its contents, with the built-in asset. It
    // therefore holds only for the built-in playlist; for an offered list the tests compare with
    // the list's own buffers.
    if (player->tune_data != find_asset(static_cast<uint16_t>(playlist[entry])).data)
      return ::testing::AssertionFailure() << "another tune is loaded";
    return ::testing::AssertionSuccess();
  }
  // Both flags count, because a stop sets stopped while running out of frames sets finished.
  bool playing() const { return !player->stopped && !player->finished; }
  bool slide_restarted() const {
    return slider.slide_moving && !slider.slide_reverse && slider.slide_pos == 0 &&
           slider.slide_hold == 0 && slider.credit_pending;
  }
  bool slider_parked() const { return slider.slide_hold == InfoSlider::parked; }
};

TEST(Playlist, ListsEveryTuneOnceIn126Before125Order) {
  EXPECT_EQ(playlist[0], 114);
  EXPECT_EQ(playlist[7], 101);
  EXPECT_EQ(playlist[18], 126);
  EXPECT_EQ(playlist[19], 125);
  EXPECT_EQ(playlist[25], 133);
  // Indexed by the id itself, so 134 slots reach id 133. In the condition below the range check
  // stands before seen[id] and keeps the index inside the array.
  bool seen[134] = {};
  for (int32_t id : playlist) {
    ASSERT_TRUE(id >= 101 && id <= 133 && id != 128 && !seen[id]) << id;
    seen[id] = true;
  }
}

TEST_F(TransportFixture, PlayWhilePlayingChangesNothingAndNextThenMovesOneEntry) {
  // With three frames played, an unwanted reload would show as frame_index 0.
  play_frames(3);
  click_and_hold(&ControlFlags::play_pressed);
  EXPECT_TRUE(loaded(0));
  EXPECT_EQ(player->frame_index, 3u);
  EXPECT_TRUE(playing());
  EXPECT_FALSE(controls.press_pending);

  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_TRUE(loaded(1));
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_TRUE(playing());
  EXPECT_TRUE(slide_restarted());
}

TEST_F(TransportFixture, StopThenPlayStartsTheSameEntryFromItsFirstFrame) {
  play_frames(4);
  // Moves the slide on from its initial state, so the restart checked after play cannot be left
  // over from the fixture's set-up.
  for (int i = 0; i < 600; ++i) slider.info_slider_step(tables.ease_table, skin);
  click_and_hold(&ControlFlags::stop_pressed);
  EXPECT_TRUE(player->stopped);
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_TRUE(slider_parked());
  // Registers 8 to 10 are the volumes of the three channels, so zeros here mean silence.
  for (int r : {8, 9, 10}) EXPECT_EQ(player->registers[r], 0) << r;

  click(&ControlFlags::play_pressed);
  transport.transport_step();
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(playing());
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_TRUE(slide_restarted());
  EXPECT_FALSE(controls.press_pending);
}

// Both buttons also end the stopped state: the entry goes from 0 to 1 and back, and each time the
// tune plays without a press on play.
TEST_F(TransportFixture, StopDoesNotHoldBackNextOrPrevious) {
  click_and_hold(&ControlFlags::stop_pressed);
  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_TRUE(loaded(1));
  EXPECT_TRUE(playing());
  EXPECT_TRUE(slide_restarted());

  click_and_hold(&ControlFlags::stop_pressed);
  click_and_hold(&ControlFlags::prev_pressed);
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(playing());
}

TEST_F(TransportFixture, PreviousAtTheFirstEntryWrapsToTheLastAndNextWrapsBack) {
  // The playlist has 26 entries, so one step back from 0 is 25 and one step on from 25 is 0.
  click_and_hold(&ControlFlags::prev_pressed);
  EXPECT_TRUE(loaded(25));
  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_TRUE(loaded(0));
}

TEST_F(TransportFixture, TheEndOfTheLastEntryStartsTheFirst) {
  click_and_hold(&ControlFlags::prev_pressed);
  ASSERT_TRUE(loaded(25));
  // With the index at frame_count, the next play_frame finds no frame left and sets finished; the
  // transport reacts to that in its own next step.
  player->frame_index = player->frame_count;
  player->play_frame();
  ASSERT_TRUE(player->finished);
  transport.transport_step();
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(playing());
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_TRUE(slide_restarted());
}

TEST_F(TransportFixture, TheEndOfATuneConsumesAPendingClick) {
  player->frame_index = player->frame_count;
  player->play_frame();
  click(&ControlFlags::prev_pressed);
  transport.transport_step();
  // Entry 1 is the move made by the end of the tune. A click acted on after it would lead back to
  // 0, and one taken instead of it would wrap to 25.
  EXPECT_TRUE(loaded(1)) << "the end of the tune moves on; the click on previous is spent";
  EXPECT_FALSE(controls.press_pending);
}

TEST_F(TransportFixture, StereoMonoKeepsAPlayingTunePlayingAndAStoppedOneStopped) {
  // Two reference players supply the expected level tables, one switched to mono and one left as
  // built. The assertion that they differ keeps the later comparisons from passing for either
  // mode.
  FakeSoundDevice other_device;
  auto mono = std::make_unique<MusicPlayer>(other_device);
  mono->use_mono();
  auto stereo = std::make_unique<MusicPlayer>(other_device);
  ASSERT_NE(std::memcmp(mono->level_tables, stereo->level_tables, sizeof mono->level_tables), 0);

  play_frames(2);
  controls.stereo_mode = false;  // the feedback toggles the mode when it shows the click
  // Taken just before the click, so the difference counts the wakes of the mode change alone:
  // exactly one over all 30 steps.
  const int wakes = device.wakes;
  click_and_hold(&ControlFlags::mode_pressed);
  EXPECT_EQ(std::memcmp(player->level_tables, mono->level_tables, sizeof mono->level_tables), 0);
  EXPECT_TRUE(playing());
  EXPECT_TRUE(loaded(0));
  EXPECT_EQ(player->frame_index, 2u);
  EXPECT_EQ(device.wakes, wakes + 1) << "a playing tune wakes the audio thread after the rebuild";

  click_and_hold(&ControlFlags::stop_pressed);
  controls.stereo_mode = true;
  click_and_hold(&ControlFlags::mode_pressed);
  EXPECT_EQ(std::memcmp(player->level_tables, stereo->level_tables, sizeof mono->level_tables), 0);
  EXPECT_TRUE(player->stopped);
  EXPECT_TRUE(slider_parked());
}

TEST_F(TransportFixture, EachClickActsOnceHoweverLongItLooksPressed) {
  struct Case {
    Button button;
    int entry_after;
  };
  // Each moves one entry although its flag stays set for 30 steps.
  for (const Case& c :
       {Case{&ControlFlags::next_pressed, 1}, Case{&ControlFlags::next_pressed, 2},
        Case{&ControlFlags::prev_pressed, 1}, Case{&ControlFlags::prev_pressed, 0}}) {
    click_and_hold(c.button);
    EXPECT_TRUE(loaded(c.entry_after));
  }
  // Play after a stop loads once: a frame played while the flag is still set survives.
  click_and_hold(&ControlFlags::stop_pressed);
  click(&ControlFlags::play_pressed);
  transport.transport_step();
  play_frames(1);
  for (int i = 0; i < 29; ++i) transport.transport_step();
  EXPECT_EQ(player->frame_index, 1u);
  EXPECT_TRUE(playing());
}

// Every command of the media keys and controls is acted on, in order, in the next
// step, while a press shows or not.
TEST_F(TransportFixture, EveryCommandIsActedOnInOrder) {
  using C = TransportCommand;
  struct Case {
    const char* name;
    bool stopped_before;
    std::vector<C> commands;
    int32_t entry;
    bool stopped;
    uint32_t frame;  // the frame the tune is at after
  };
  const std::vector<C> two_hundred_nexts(200, C::next);
  const Case cases[] = {
      {"next x 200", false, two_hundred_nexts, 200 % playlist_length, false, 0},
      {"previous x 3", false, {C::previous, C::previous, C::previous}, 23, false, 0},
      {"next, previous", false, {C::next, C::previous}, 0, false, 0},
      {"stop", false, {C::stop}, 0, true, 0},
      {"stop, play", false, {C::stop, C::play}, 0, false, 0},
      {"play while playing", false, {C::play}, 0, false, 3},
      {"play while stopped", true, {C::play}, 0, false, 0},
      {"play-or-stop twice", false, {C::play_or_stop, C::play_or_stop}, 0, false, 0},
      {"play-or-stop while stopped", true, {C::play_or_stop}, 0, false, 0},
      {"next, stop", false, {C::next, C::stop}, 1, true, 0},
      {"stop, next", false, {C::stop, C::next}, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport.playlist_index = 0;
    player->load_tune(playlist[0]);
    if (c.stopped_before) player->stop();
    play_frames(3);
    controls.press_animating = true;  // a press shows
    for (const C command : c.commands) ASSERT_TRUE(controls.commands.push(command));
    transport.transport_step();
    EXPECT_TRUE(controls.commands.empty());
    EXPECT_EQ(transport.playlist_index, c.entry);
    EXPECT_EQ(player->tune_data, find_asset(static_cast<uint16_t>(playlist[c.entry])).data);
    EXPECT_EQ(bool(player->stopped), c.stopped);
    EXPECT_EQ(player->frame_index, c.frame);
    controls.press_animating = false;
  }
}

TEST_F(TransportFixture, ACommandLeavesAPendingClickToActToo) {
  click(&ControlFlags::next_pressed);
  controls.commands.push(TransportCommand::next);
  transport.transport_step();
  EXPECT_TRUE(loaded(2));
  EXPECT_FALSE(controls.press_pending);
}

// press_pending is a single mark shared by all buttons, so the second click adds only its flag.
// Whichever branch is checked first spends the mark, and the other click is lost.
TEST_F(TransportFixture, TwoButtonsMarkedInOnePaintAreOneClickForTheFirstBranch) {
  click(&ControlFlags::stop_pressed);
  click(&ControlFlags::next_pressed);
  transport.transport_step();
  EXPECT_TRUE(player->stopped) << "stop clears the pending mark before next looks at it";
  EXPECT_TRUE(loaded(0));
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

// A tune file's tune, read.
std::unique_ptr<ChipTune> recorded(const char* title, const char* credit, size_t frames) {
  return std::make_unique<RecordedTune>(
      tune_recording(tune_bytes(title, credit, repeated(TuneFrame{}, frames)).data()));
}

// The lines the slider draws for these texts.
std::vector<uint32_t> title_line_of(const InfoSlider& slider, const char* title) {
  // A separate slider does the drawing, so the one under test keeps its state; it needs the same
  // font for the pixels to match.
  InfoSlider lines;
  lines.small_font = slider.small_font;
  lines.render_info_lines(title, "");
  return lines.title_line;
}

// A list supplied is taken in the next show frame: its first tune starts and its
// notice holds the line for one slide cycle before the tune's own lines; next,
// previous and the end of a tune step through its tunes and wrap; the list it
// replaced goes back to the supply, which frees it.
TEST_F(TransportFixture, ASuppliedListPlaysItsTunesAfterItsNotices) {
  supply.files["one"].tunes.push_back(recorded("One", "A", 3));
  supply.files["two"].tunes.push_back(recorded("Two", "B", 3));
  const ChipTune* first = supply.files["one"].tunes[0].get();
  const ChipTune* second = supply.files["two"].tunes[0].get();
  slider.small_font.assign(InfoSlider::glyph_count * InfoSlider::glyph_pixels, 0);
  for (size_t i = 0; i < slider.small_font.size(); i += 3) slider.small_font[i] = 0xFFFFFFFF;
  supply.add_list({"one", "two"}, {{"bad.ym: empty file", ""}});
  EXPECT_TRUE(loaded(0)) << "nothing changes before the next show frame";

  transport.transport_step();
  EXPECT_EQ(player->tune, first);
  EXPECT_EQ(supply.aheads.back(), "two") << "the next file is read ahead";
  EXPECT_TRUE(playing());
  EXPECT_EQ(transport.entry_count(), 2);
  EXPECT_TRUE(slide_restarted());
  EXPECT_EQ(slider.title_line, title_line_of(slider, "bad.ym: empty file"));
  for (int frame = 2; frame <= Transport::notice_frames; ++frame) transport.transport_step();
  EXPECT_EQ(slider.title_line, title_line_of(slider, "bad.ym: empty file"));
  transport.transport_step();
  EXPECT_EQ(slider.title_line, title_line_of(slider, "One"));
  EXPECT_TRUE(slide_restarted());

  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_EQ(player->tune, second);
  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_EQ(player->tune, first);
  click_and_hold(&ControlFlags::prev_pressed);
  EXPECT_EQ(player->tune, second);
  play_frames(4);
  transport.transport_step();
  EXPECT_EQ(player->tune, first) << "the end of the last tune starts the first";

  // A list without files leaves the tune playing and shows why.
  supply.add_list({}, {{"x.ym: cannot read the file", ""}});
  play_frames(1);
  transport.transport_step();
  EXPECT_EQ(player->tune, first);
  EXPECT_EQ(player->frame_index, 1u);
  EXPECT_EQ(slider.title_line, title_line_of(slider, "x.ym: cannot read the file"));

  supply.add_list({"two"});
  transport.transport_step();
  EXPECT_EQ(player->tune, second);
  ASSERT_EQ(supply.retired.size(), 1u) << "the list replaced goes back to the supply";
  EXPECT_EQ(supply.retired[0]->files, (std::vector<std::string>{"one", "two"}));
}

// While a file is read the player stands stopped and the show goes on; the tune
// plays from the show frame it is read in, and reads as playing meanwhile.
TEST_F(TransportFixture, ATuneFileBeingReadPlaysOnceRead) {
  supply.files["slow"].tunes.push_back(recorded("Slow", "A", 3));
  supply.read_later = true;
  supply.add_list({"slow"});
  transport.transport_step();
  EXPECT_TRUE(player->stopped);
  EXPECT_TRUE(transport.awaiting_tune());
  for (int i = 0; i < 5; ++i) transport.transport_step();
  EXPECT_TRUE(player->stopped) << "an ended tune's finished flag moves nothing on";
  supply.read["slow"] = true;
  transport.transport_step();
  EXPECT_FALSE(transport.awaiting_tune());
  EXPECT_EQ(player->tune, supply.files["slow"].tunes[0].get());
  EXPECT_TRUE(playing());
}

// A file that cannot play is passed over with its notice, and later passed by;
// when no file of the list plays, the disk's own tunes do.
TEST_F(TransportFixture, UnplayableFilesArePassedOverAndWithoutAnyTheDisksOwnPlay) {
  supply.files["good"].tunes.push_back(recorded("Good", "A", 3));
  supply.files["bad"].notices = {{"bad.ym: no frames", ""}};
  supply.add_list({"bad", "good"});
  transport.transport_step();
  EXPECT_EQ(transport.playlist_index, 1);
  EXPECT_EQ(player->tune, supply.files["good"].tunes[0].get());
  EXPECT_EQ(slider.title_line, title_line_of(slider, "bad.ym: no frames"));
  const size_t asked = supply.asked.size();
  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_EQ(transport.playlist_index, 1) << "the unplayable file is passed by";
  EXPECT_EQ(supply.asked.size(), asked) << "it starts again from its reading";
  EXPECT_EQ(player->frame_index, 0u);

  supply.add_list({"bad"});
  transport.transport_step();
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(playing());
}

// A list that continues the one playing keeps the tune playing where it is.
TEST_F(TransportFixture, AListContinuingTheOnePlayingKeepsItsTunePlaying) {
  supply.files["a"].tunes.push_back(recorded("A", "A", 9));
  supply.files["b"].tunes.push_back(recorded("B", "B", 9));
  supply.add_list({"a"});
  transport.transport_step();
  play_frames(2);
  supply.add_list({"a", "b"}, {}, true);
  transport.transport_step();
  EXPECT_EQ(player->frame_index, 2u);
  EXPECT_EQ(transport.entry_count(), 2);
  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_EQ(player->tune, supply.files["b"].tunes[0].get());
}

// A file of several songs plays them in turn, next and previous stepping from song
// to song, before the next file; the songs come from the one reading of the file.
TEST_F(TransportFixture, AFileOfSeveralSongsPlaysThemInTurn) {
  supply.files["ay"].tunes.push_back(recorded("Alpha", "A", 3));
  supply.files["ay"].tunes.push_back(recorded("Beta", "A", 3));
  supply.files["b"].tunes.push_back(recorded("B", "B", 3));
  const ChipTune* alpha = supply.files["ay"].tunes[0].get();
  const ChipTune* beta = supply.files["ay"].tunes[1].get();
  supply.add_list({"ay", "b"});
  transport.transport_step();
  EXPECT_EQ(player->tune, alpha);
  const size_t asked = supply.asked.size();
  click_and_hold(&ControlFlags::next_pressed);
  EXPECT_EQ(player->tune, beta);
  EXPECT_EQ(supply.asked.size(), asked) << "the file is not read again";
  click_and_hold(&ControlFlags::prev_pressed);
  EXPECT_EQ(player->tune, alpha);
  play_frames(4);
  transport.transport_step();
  EXPECT_EQ(player->tune, beta) << "the end of a song starts the next";
  controls.commands.push(TransportCommand::next);
  transport.transport_step();
  EXPECT_EQ(player->tune, supply.files["b"].tunes[0].get());
  EXPECT_EQ(transport.playlist_index, 1);
}

// Files given at start-up: nothing plays until their list comes; one without files
// leaves the disk's own tunes to play.
TEST_F(TransportFixture, FilesGivenAtStartUpPlayOnceListed) {
  supply.files["a"].tunes.push_back(recorded("A", "A", 9));
  Transport waiting{controls, *player, slider, &supply, true};
  waiting.start();
  EXPECT_TRUE(player->stopped);
  waiting.transport_step();
  EXPECT_TRUE(player->stopped);
  supply.add_list({"a"});
  waiting.transport_step();
  EXPECT_EQ(player->tune, supply.files["a"].tunes[0].get());

  Transport none{controls, *player, slider, &supply, true};
  none.start();
  supply.add_list({}, {{"a.txt: not a tune", ""}});
  none.transport_step();
  EXPECT_EQ(player->tune_data, find_asset(static_cast<uint16_t>(playlist[0])).data);
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

// A second list's notices show as the first's did, before its tune's lines.
TEST_F(TransportFixture, ASecondListShowsItsNoticesToo) {
  for (size_t i = 0; i < slider.small_font.size(); ++i)
    slider.small_font[i] = static_cast<uint32_t>(i);
  supply.files["one"].tunes.push_back(recorded("One", "A", 300));
  for (const char* notice : {"first.ym: empty file", "second.ym: empty file"}) {
    supply.add_list({"one"}, {{notice, ""}});
    transport.transport_step();
    EXPECT_EQ(slider.title_line, title_line_of(slider, notice));
    EXPECT_NE(slider.title_line, title_line_of(slider, "One"));
  }
}

struct TransportSeek : TransportFixture {
  // The seek asked for, and the next frame, before which the player makes it:
  // returns the frame it went to.
  uint32_t seek(bool relative, int64_t ms) {
    controls.seek_pending = true;
    controls.seek_relative = relative;
    controls.seek_ms = ms;
    transport.transport_step();
    player->play_frame();
    return player->frame_index - 1;
  }
};

// At the tune's own rate, from the frame reached or from its start; before the
// start is the start. The pressed look of a click holds no seek back.
TEST_F(TransportSeek, SeeksByAndToMillisecondsAtTheTunesRate) {
  play_frames(100);
  EXPECT_EQ(seek(true, 10000), 600u);
  EXPECT_FALSE(controls.seek_pending);
  controls.press_animating = true;
  EXPECT_EQ(seek(true, -2500), 476u);
  EXPECT_EQ(seek(false, 1000), 50u);
  EXPECT_EQ(seek(true, -5000), 0u);
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(playing());
  EXPECT_EQ(player->seeks_made, 4u);
}

// Offsets asked for before the player has made the last seek count from where
// that one goes.
TEST_F(TransportSeek, ASeekNotYetMadeIsWhereTheNextCountsFrom) {
  for (int asked = 0; asked < 2; ++asked) {
    controls.seek_pending = controls.seek_relative = true;
    controls.seek_ms = 2000;
    transport.transport_step();
  }
  player->play_frame();
  EXPECT_EQ(player->frame_index, 201u);
}

// Past the end it is the next tune's turn, as at the tune's natural end.
TEST_F(TransportSeek, PastTheEndTheNextTunePlays) {
  const int64_t length_ms = int64_t{player->frame_count} * 20;
  controls.seek_pending = true;
  controls.seek_ms = length_ms;
  transport.transport_step();
  EXPECT_TRUE(loaded(1));
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_TRUE(playing());
}

// A stopped tune stays stopped where it is, and the seek is forgotten.
TEST_F(TransportSeek, AStoppedTuneDoesNotSeek) {
  click_and_hold(&ControlFlags::stop_pressed);
  seek(false, 5000);
  EXPECT_TRUE(player->stopped);
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_FALSE(controls.seek_pending);
  EXPECT_EQ(player->seeks_made, 0u);
}

}  // namespace
}  // namespace volmira
