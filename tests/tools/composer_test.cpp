#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/composer/note_table.h"
#include "tools/composer/song_error.h"
#include "tools/composer/song_parser.h"
#include "tools/composer/song_renderer.h"
#include "tools/composer/value_table.h"

namespace volmira::composer {
namespace {

TEST(ComposerNoteTable, TunesToTheChipClock) {
  const struct {
    const char* name;
    int period;
  } cases[] = {{"A4", 252},  {"A-4", 252}, {"C4", 424},  {"A2", 1008}, {"C1", 3391},
               {"A0", 4033}, {"A5", 126},  {"C#4", 400}, {"Db4", 400}, {"B3", 449}};
  for (const auto& c : cases) {
    size_t length = 0;
    const auto semitone = parse_note_name(c.name, length);
    ASSERT_TRUE(semitone) << c.name;
    EXPECT_EQ(length, std::string(c.name).size()) << c.name;
    EXPECT_EQ(tone_period(*semitone), c.period) << c.name;
  }
}

TEST(ComposerNoteTable, RejectsWhatIsNotANote) {
  for (const char* name : {"H4", "C9", "C", "c4", "Cb0", "#4"}) {
    size_t length = 0;
    EXPECT_FALSE(parse_note_name(name, length)) << name;
  }
}

TEST(ComposerValueTable, LoopsFromTheMarkOrHoldsTheLastValue) {
  const ValueTable looped = read_value_table({"15", "12", "|", "10", "9"}, read_number);
  const ValueTable held = read_value_table({"3..1", "7*2"}, read_number);
  const int looped_values[] = {15, 12, 10, 9, 10, 9, 10};
  const int held_values[] = {3, 2, 1, 7, 7, 7, 7};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(looped.at(k), looped_values[k]) << k;
    EXPECT_EQ(held.at(k), held_values[k]) << k;
  }
  EXPECT_THROW(read_value_table({"1", "|"}, read_number), std::invalid_argument);
}

// A song around `body` with the given frame count and order list.
std::string song_text(int frames, const std::string& body, const std::string& order) {
  return "song 1\ntitle \"A Test Tune of 31 Chars and Gap \"\ncredit \"Music by KVR for Volmira in "
         "'26 \"\n"
         "frames " +
         std::to_string(frames) + "\nloop 0\ntempo 4\n" + body + "\norder\n" + order + "\n";
}

const char* const plain_instrument = "inst beep\n vol 15 14 | 13 12\n";

TEST(ComposerEnvelopeBass, LocksTheTonePeriodAndRestartsOnlyOnNewNotes) {
  for (const int shape : {8, 10, 12, 14}) {
    const int ratio = shape == 8 || shape == 12 ? 16 : 32;
    const std::string body = "inst buzz\n env " + std::to_string(shape) +
                             "\n vol e\n mix T\ntrack bass buzz\n A1 . C2 . D2& . = .\n";
    const Rendering rendering = render_song(parse_song(song_text(40, body, "A:bass")));
    const auto& frames = rendering.frames;
    for (int f = 0; f < 24; ++f) {
      const int tone = frames[f][0] | frames[f][1] << 8;
      const int envelope = frames[f][11] | frames[f][12] << 8;
      EXPECT_EQ(tone, ratio * envelope) << "shape " << shape << " frame " << f;
      EXPECT_EQ(frames[f][8], 16) << f;
      const bool note_starts = f == 0 || f == 8;  // D2 is legato: no restart
      EXPECT_EQ(frames[f][13], note_starts ? shape : 255) << "shape " << shape << " frame " << f;
    }
    EXPECT_EQ(frames[0][11] | frames[0][12] << 8, (tone_period(21) + ratio / 2) / ratio);
    EXPECT_EQ(frames[24][8], 0);  // note off
  }
}

int envelope_period_of(const RegisterFrame& frame) {
  return frame[11] | frame[12] << 8;
}

int tone_period_of(const RegisterFrame& frame, int channel) {
  return frame[2 * channel] | frame[2 * channel + 1] << 8;
}

// One-shot shapes: a pluck or a kick restarts the envelope on its note; a fixed
// period leaves the tone at the note's own period.
TEST(ComposerEnvelopeShapes, AnyShapeWithAFixedPeriodRestartsOnEachNote) {
  for (int shape = 0; shape <= 15; ++shape) {
    const std::string body = "inst pluck\n env " + std::to_string(shape) +
                             " 1500\n vol e\ntrack t pluck\n A3 . C4 . C4& . = .\n";
    const auto frames = render_song(parse_song(song_text(40, body, "A:t"))).frames;
    for (int f = 0; f < 24; ++f) {
      EXPECT_EQ(envelope_period_of(frames[f]), 1500) << "shape " << shape << " frame " << f;
      EXPECT_EQ(frames[f][8], 16) << f;
      const bool note_starts = f == 0 || f == 8;
      EXPECT_EQ(frames[f][13], note_starts ? shape : 255) << "shape " << shape << " frame " << f;
    }
    EXPECT_EQ(tone_period_of(frames[0], 0), tone_period(45));
    EXPECT_EQ(tone_period_of(frames[8], 0), tone_period(48));
  }
  for (const char* line : {"env 16", "env -1", "env 9 0", "env 9 65536", "env 9 100 100"}) {
    const std::string body = std::string("inst x\n ") + line + "\n vol e\ntrack t x\n A3\n";
    EXPECT_THROW(parse_song(song_text(40, body, "A:t")), SongError) << line;
  }
}

TEST(ComposerEnvelopeShapes, LocksAOneShotShapeLikeASawAndSweepsAPeriodTable) {
  const std::string body =
      "inst click\n env 9\n vol e\n mix -\ninst sweep\n env 13\n eper 200 150..147 | 90\n vol e\n"
      "track t click\n A2 . A2@sweep .*7\n";
  const auto frames = render_song(parse_song(song_text(60, body, "A:t"))).frames;
  EXPECT_EQ(envelope_period_of(frames[0]), (tone_period(33) + 8) / 16);
  EXPECT_EQ(tone_period_of(frames[0], 0), 16 * envelope_period_of(frames[0]));
  const int sweep[] = {200, 150, 149, 148, 147, 90, 90, 90};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(envelope_period_of(frames[8 + k]), sweep[k]) << k;
    EXPECT_EQ(tone_period_of(frames[8 + k], 0), tone_period(33)) << k;  // not locked
  }
  EXPECT_EQ(frames[8][13], 13);
  EXPECT_THROW(parse_song(song_text(60, "inst x\n eper 100\n vol 9\n", "A:t")), SongError);
  EXPECT_THROW(parse_song(song_text(60, "inst x\n env 0 90\n eper 100\n vol e\n", "A:t")),
               SongError);
}

// A kick on the envelope over a buzz bass: the bass's own shape is written again
// when the kick ends, or the bass would stay silent at the end of the kick's decay.
TEST(ComposerEnvelopeShapes, AnOverlayOnTheEnvelopeHandsItBackToTheNoteBelow) {
  const std::string body =
      "inst buzz\n env 10\n vol e\n mix -\ninst kick\n env 9 700\n vol e e e\n arp 0 -6 -12\n"
      "drum k kick C3\ntrack bass buzz\n A1 .*7\ntrack d\n :k.......\n";
  const auto frames = render_song(parse_song(song_text(80, body, "A:bass DA:d"))).frames;
  EXPECT_EQ(frames[0][13], 9);
  EXPECT_EQ(envelope_period_of(frames[0]), 700);
  EXPECT_EQ(frames[1][13], 255);
  EXPECT_EQ(frames[3][13], 10);  // the kick's three frames are over
  EXPECT_EQ(envelope_period_of(frames[3]), (tone_period(21) + 16) / 32);
  for (int f = 4; f < 32; ++f) EXPECT_EQ(frames[f][13], 255) << f;
}

TEST(ComposerTracks, DetuneOffsetsThePitchAndAnEchoWithoutDelayDoublesALine) {
  const std::string body = std::string(plain_instrument) +
                           "inst wide\n vol 15\n detune 10\ntrack t beep\n A4 . C5 .\n"
                           "echo twin t 0 !12 wide\n";
  const auto frames = render_song(parse_song(song_text(40, body, "A:t B:twin"))).frames;
  const double ten_cents_up = std::exp2(-10.0 / 1200);
  EXPECT_EQ(tone_period_of(frames[0], 0), 252);
  EXPECT_EQ(tone_period_of(frames[0], 1), std::lround(252 * ten_cents_up));
  EXPECT_EQ(tone_period_of(frames[8], 1), std::lround(tone_period(60) * ten_cents_up));
  EXPECT_EQ(frames[0][9], 12);
}

TEST(ComposerEnvelopeBass, AllowsOneChannelOnTheEnvelopeAtATime) {
  const std::string body = "inst buzz\n env 8\n vol e\ntrack bass buzz\n A1 . .\n";
  EXPECT_THROW(render_song(parse_song(song_text(24, body, "A:bass B:bass"))), SongError);
}

TEST(ComposerFit, FillsTheExactFrameCountWithTheTail) {
  const std::string body = std::string(plain_instrument) + "track t beep\n C4 . E4 .\n";
  const Rendering rendering = render_song(parse_song(song_text(100, body, "A:t x3")));
  EXPECT_EQ(rendering.written_frames, 48);
  ASSERT_EQ(rendering.frames.size(), 100u);
  EXPECT_GT(rendering.frames[98][8], 0);  // the held note sounds on in the tail
  EXPECT_EQ(rendering.frames[99][8], 0);  // the unheard last frame is silent
}

TEST(ComposerFit, FadesTheLastFramesToSilence) {
  const std::string body = std::string(plain_instrument) + "fade 10\ntrack t beep\n C4 . E4 .\n";
  const auto frames = render_song(parse_song(song_text(40, body, "A:t x2"))).frames;
  EXPECT_EQ(frames[29][8], 12);  // before the fade; E4 from frame 24, volume looping 13 12
  EXPECT_EQ(frames[30][8], 13 * 9 / 10);
  EXPECT_EQ(frames[37][8], 12 * 2 / 10);
  EXPECT_EQ(frames[38][8], 13 * 1 / 10);
  EXPECT_EQ(frames[39][8], 0);
}

// The fade lies within the song and starts while the music still sounds.
TEST(ComposerFit, RefusesAFadeOutsideTheSongOrInSilence) {
  const std::string held = std::string(plain_instrument) + "track t beep\n C4 .*9\n";
  const struct {
    int fade;
    bool accepted;
  } cases[] = {{39, true}, {40, false}, {41, false}, {-1, false}};
  for (const auto& c : cases) {
    const std::string body = held + "fade " + std::to_string(c.fade) + "\n";
    if (c.accepted) {
      EXPECT_NO_THROW(render_song(parse_song(song_text(40, body, "A:t")))) << c.fade;
    } else {
      EXPECT_THROW(render_song(parse_song(song_text(40, body, "A:t"))), SongError) << c.fade;
    }
  }
  // A note that stops at frame 8: a fade from there on would fade silence.
  const std::string stopped = std::string(plain_instrument) + "track t beep\n C4 . = .\n";
  EXPECT_NO_THROW(render_song(parse_song(song_text(40, stopped + "fade 33\n", "A:t len=3"))));
  EXPECT_THROW(render_song(parse_song(song_text(40, stopped + "fade 32\n", "A:t len=3"))),
               SongError);
}

TEST(ComposerFit, RefusesMusicThatDoesNotFit) {
  const std::string body = std::string(plain_instrument) + "track t beep\n C4 . E4 .\n";
  EXPECT_THROW(render_song(parse_song(song_text(47, body, "A:t x3"))), SongError);   // too long
  EXPECT_THROW(render_song(parse_song(song_text(549, body, "A:t x3"))), SongError);  // long tail
  EXPECT_NO_THROW(render_song(parse_song(song_text(548, body, "A:t x3"))));
  const std::string late = std::string(plain_instrument) + "track t beep\n .*30 C4\n";
  EXPECT_THROW(render_song(parse_song(song_text(200, late, "A:t"))), SongError);  // silent start
}

TEST(ComposerTracks, ExpandsGroupsDrumsAndEchoes) {
  const std::string body = std::string(plain_instrument) +
                           "inst hat\n vol 9 5\n mix N3\ndrum h hat C6 12\n"
                           "track t beep !10\n [C4 .]*2 :h.\n"
                           "echo e t 1 !6\n";
  const Song song = parse_song(song_text(200, body, "A:t B:e"));
  const Track& track = song.tracks[0];
  ASSERT_EQ(track.rows.size(), 6u);
  EXPECT_EQ(track.rows[2].kind, Row::Kind::note);
  EXPECT_EQ(track.rows[3].kind, Row::Kind::hold);
  EXPECT_FALSE(track.rows[4].transposable);
  EXPECT_EQ(track.rows[4].volume, 12);
  const Track& echo = song.tracks[1];
  ASSERT_EQ(echo.rows.size(), 6u);
  EXPECT_EQ(echo.rows[0].kind, Row::Kind::hold);
  EXPECT_EQ(echo.rows[1].kind, Row::Kind::note);
  EXPECT_EQ(echo.rows[1].volume, 6);
  const auto frames = render_song(song).frames;
  EXPECT_EQ(frames[0][8], 15 * 10 / 15);
  EXPECT_EQ(frames[4][9], 15 * 6 / 15);
  EXPECT_EQ(frames[16][8], 9 * 12 / 15);  // the hat: noise on, tone off
  EXPECT_EQ(frames[16][7] & 0x09, 0x01);
  EXPECT_EQ(frames[16][6], 3);
}

TEST(ComposerTracks, OverlayBorrowsTheChannelForItsTable) {
  const std::string body = std::string(plain_instrument) +
                           "inst kick\n vol 15 10\n arp 0 -12\ndrum k kick C3\n"
                           "track t beep\n C5 .*3\ntrack d\n :k...\n";
  const auto frames = render_song(parse_song(song_text(100, body, "A:t DA:d"))).frames;
  EXPECT_EQ(frames[0][0] | frames[0][1] << 8, tone_period(36));
  EXPECT_EQ(frames[1][0] | frames[1][1] << 8, tone_period(24));
  EXPECT_EQ(frames[2][0] | frames[2][1] << 8, tone_period(60));  // the held C5 again
  EXPECT_EQ(frames[2][8], 13);
}

TEST(ComposerPlacement, MovesWrittenChannelsToOtherChipChannelsFromItsStepOn) {
  // Written A plays C4 (volume 15), written B plays G4 with a noise hat (volume 9).
  const std::string body = std::string(plain_instrument) +
                           "inst hat\n vol 9\n mix TN5\nplace A C B\n"
                           "track a beep\n C4 .\ntrack b hat\n G4 .\n";
  const auto frames =
      render_song(parse_song(song_text(200, body, "A:a B:b\nA:a B:b place=BAC"))).frames;
  const auto period = [&](int f, int c) { return frames[f][2 * c] | frames[f][2 * c + 1] << 8; };
  // First step: written B on chip C, chip B silent.
  EXPECT_EQ(period(0, 0), tone_period(48));
  EXPECT_EQ(period(0, 2), tone_period(55));
  EXPECT_EQ(frames[0][8], 15);
  EXPECT_EQ(frames[0][9], 0);
  EXPECT_EQ(frames[0][10], 9);
  EXPECT_EQ(frames[0][7] & 0x3f, 0x3f & ~(0x01 | 0x04 | 0x20));  // tone A, tone and noise C
  EXPECT_EQ(frames[0][6], 5);
  // From the second step: written A on chip B, written B on chip A, written C on chip C.
  EXPECT_EQ(period(8, 1), tone_period(48));
  EXPECT_EQ(period(8, 0), tone_period(55));
  EXPECT_EQ(frames[8][8], 9);
  EXPECT_EQ(frames[8][9], 15);  // the step starts the C4 again
  EXPECT_EQ(frames[8][10], 0);
  EXPECT_EQ(frames[8][7] & 0x3f, 0x3f & ~(0x01 | 0x02 | 0x08));
  EXPECT_THROW(parse_song(song_text(200, body + "place A A B\n", "A:a")), SongError);
  EXPECT_THROW(parse_song(song_text(200, body, "A:a place=AB")), SongError);
}

TEST(ComposerTracks, ChordOrnamentsArpeggiateOneNotePerFrameOrSlower) {
  const std::string body = std::string(plain_instrument) + "track t beep\n C4~maj . A3~min:2 .\n";
  const auto frames = render_song(parse_song(song_text(100, body, "A:t"))).frames;
  const auto period = [&](int f) { return frames[f][0] | frames[f][1] << 8; };
  const int major[] = {48, 52, 55, 48, 52, 55, 48, 52};  // C4 E4 G4
  const int minor[] = {45, 45, 48, 48, 52, 52, 45, 45};  // A3 C4 E4, two frames each
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(period(f), tone_period(major[f])) << f;
    EXPECT_EQ(period(8 + f), tone_period(minor[f])) << f;
  }
}

TEST(ComposerTracks, VibratoWaitsItsDelayThenSwingsByItsDepth) {
  const std::string body = "inst v\n vol 15\n vib 4 30 8\ntrack t v\n A4 .*3\n";
  const auto frames = render_song(parse_song(song_text(100, body, "A:t"))).frames;
  const auto period = [&](int f) { return frames[f][0] | frames[f][1] << 8; };
  for (int f = 0; f <= 4; ++f) EXPECT_EQ(period(f), 252) << f;
  EXPECT_EQ(period(6), 248);   // 30 cents up at the top of the swing
  EXPECT_EQ(period(10), 256);  // and down at the bottom
}

// The effect column and the newer instrument lines, register by register. Rows
// last 4 frames; "flat" holds volume 15, "steps" falls by 3 a frame.
TEST(ComposerRowEffects, WriteTheRegistersTheFormatStates) {
  const std::string instruments =
      "inst flat\n vol 15\ninst steps\n vol 15 12 9 6 3 0\ninst pl\n env 0 900\n vol e\n"
      "inst noisy\n vol 12\n mix TN/16\ninst sync\n env 8\n eoff 0 1 2\n vol e\n mix T\n"
      "inst buzz\n env 10\n vol e\n mix -\ninst twin\n env share\n vol e\n mix T\n";
  // `reg` is a register, or tone_a / envelope for the two-register periods.
  constexpr int tone_a = 100, envelope = 111;
  struct Expected {
    int frame, reg, value;
  };
  const auto value_of = [&](const RegisterFrame& frame, int reg) {
    return reg == tone_a     ? tone_period_of(frame, 0)
           : reg == envelope ? envelope_period_of(frame)
                             : int{frame[static_cast<size_t>(reg)]};
  };
  const struct {
    const char* what;
    const char* track;
    const char* order;
    std::vector<Expected> expected;
  } cases[] = {
      {"volume slide from the row's second frame, the next note back at the track's",
       "track t flat\n A4/v-2 . A4 .\n",
       "A:t",
       {{0, 8, 15}, {1, 8, 13}, {3, 8, 9}, {4, 8, 9}, {7, 8, 9}, {8, 8, 15}}},
      {"volume slide every second frame",
       "track t flat\n A4/v-3:2 .\n",
       "A:t",
       {{1, 8, 15}, {2, 8, 12}, {3, 8, 12}}},
      {"pitch slide down, then up on a hold row",
       "track t flat\n A4/p4 ./p-2\n",
       "A:t",
       {{0, tone_a, 252},
        {1, tone_a, 256},
        {3, tone_a, 264},
        {4, tone_a, 264},
        {5, tone_a, 262},
        {7, tone_a, 258}}},
      {"a pitch slide stops at the longest period",
       "track t flat\n A4/p4000 ./p4000\n",
       "A:t",
       {{1, tone_a, 4095}, {7, tone_a, 4095}}},
      {"retrigger restarts the tables",
       "track t steps\n A4/r2 .\n",
       "A:t",
       {{0, 8, 15}, {1, 8, 12}, {2, 8, 15}, {3, 8, 12}, {4, 8, 9}}},
      {"retrigger rewrites the envelope shape",
       "track t pl\n A3/r2 .\n",
       "A:t",
       {{0, 13, 0}, {1, 13, 255}, {2, 13, 0}, {3, 13, 255}, {4, 13, 255}}},
      {"note delay",
       "track t flat\n A4 C5/d3\n",
       "A:t",
       {{4, tone_a, 252}, {6, tone_a, 252}, {7, tone_a, 212}}},
      {"note-off delay", "track t flat\n A4 =/d2\n", "A:t", {{5, 8, 15}, {6, 8, 0}}},
      {"note cut", "track t flat\n A4/c1 .\n", "A:t", {{0, 8, 15}, {1, 8, 0}, {4, 8, 0}}},
      {"noise period following the note",
       "track t noisy\n A4 C5\n",
       "A:t",
       {{0, 6, 16}, {4, 6, 13}, {0, 7, 0x3f & ~0x09}, {0, 8, 12}}},
      {"envelope period offset from the locked one, the tone in tune",
       "track t sync\n A2 .\n",
       "A:t",
       {{0, 0, 1008 & 255},
        {0, 1, 1008 >> 8},
        {0, 11, 63},
        {1, 11, 64},
        {3, 11, 65},
        {0, 13, 8},
        {0, 8, 16}}},
      {"two channels on one envelope",
       "track a twin\n A3 .\ntrack b buzz\n A1 .\n",
       "A:a B:b",
       {{0, 8, 16},
        {0, 9, 16},
        {0, 13, 10},
        {0, envelope, (tone_period(21) + 16) / 32},
        {0, tone_a, tone_period(45)},
        {0, 7, 0x3f & ~0x01}}},
  };
  for (const auto& c : cases) {
    const auto frames =
        render_song(parse_song(song_text(40, instruments + c.track, c.order))).frames;
    for (const Expected& e : c.expected) {
      EXPECT_EQ(value_of(frames[static_cast<size_t>(e.frame)], e.reg), e.value)
          << c.what << ": frame " << e.frame << " register " << e.reg;
    }
  }
}

TEST(ComposerRowEffects, RefuseWhatCannotHappen) {
  const std::string instruments = "inst flat\n vol 15\ninst twin\n env share\n vol e\n";
  const struct {
    const char* what;
    const char* body;
    const char* order;
  } cases[] = {
      {"an unknown effect", "track t flat\n A4/x3\n", "A:t"},
      {"a slide of nothing", "track t flat\n A4/v0\n", "A:t"},
      {"a volume slide past the range", "track t flat\n A4/v16\n", "A:t"},
      {"a pitch slide past the range", "track t flat\n A4/p-4096\n", "A:t"},
      {"a retrigger of no frames", "track t flat\n A4/r0\n", "A:t"},
      {"a delay on a hold row", "track t flat\n A4 ./d2\n", "A:t"},
      {"a delay past its row", "track t flat\n A4/d4\n", "A:t"},
      {"a shared envelope nobody drives", "track t twin\n A4\n", "A:t"},
      {"an offset without an envelope", "inst o\n vol 9\n eoff 3\ntrack t o\n A4\n", "A:t"},
      {"an offset on a fixed period", "inst o\n env 8 99\n eoff 3\n vol e\ntrack t o\n A4\n",
       "A:t"},
      {"a noise divisor of 0", "inst o\n vol 9\n mix N/0\ntrack t o\n A4\n", "A:t"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(render_song(parse_song(song_text(40, instruments + c.body, c.order))), SongError)
        << c.what;
  }
}

// The information line shows 31 characters and a gap: a 32nd that is not blank
// would touch the next line as they slide.
TEST(ComposerParser, KeepsTheLastCharacterOfTitleAndCreditBlank) {
  const std::string song =
      song_text(100, std::string(plain_instrument) + "track t beep\n C4\n", "A:t");
  const auto with_line = [&](const char* keyword, const std::string& text) {
    const size_t start = song.find(std::string(keyword) + " \"") + std::string(keyword).size() + 2;
    return song.substr(0, start) + text + song.substr(song.find('"', start));
  };
  const struct {
    const char* keyword;
    std::string text;
    bool accepted;
  } cases[] = {{"title", "Thirty-one Characters of a Title", false},
               {"title", "Thirty-one Characters of a Titl ", true},
               {"title", "Thirty-one Characters of a Titl", true},
               {"title", "Thirty Characters of a Title  ", true},
               {"credit", "Music by KVR for Volmira in 2026", false},
               {"credit", "Music by KVR for Volmira (c) 26 ", true},
               {"credit", "Music by KVR for Volmira, 2026.", true}};
  for (const auto& c : cases) {
    const std::string text = with_line(c.keyword, c.text);
    if (c.accepted) {
      const Song parsed = parse_song(text);
      EXPECT_EQ(std::string(c.keyword) == "title" ? parsed.title : parsed.credit, c.text);
    } else {
      EXPECT_THROW(parse_song(text), SongError) << c.text;
    }
  }
}

TEST(ComposerParser, NamesTheLineOfAFault) {
  try {
    parse_song(song_text(100, "track t\n C4 . Q7\n", "A:t"));
    FAIL() << "no error";
  } catch (const SongError& error) {
    EXPECT_EQ(error.line, 8);
  }
  EXPECT_THROW(parse_song(song_text(100, "inst x\n vol 1\n", "A:nothing")), SongError);
}

}  // namespace
}  // namespace volmira::composer
