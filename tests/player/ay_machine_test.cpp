#include "player/import/ay_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "player/ay_file.h"
#include "tests/support/ay_bytes.h"

namespace volmira {
namespace {

struct Write {
  uint32_t tstate;
  uint8_t reg, value;
  bool operator==(const Write&) const = default;
};

class WriteLog : public AyPortWrites {
 public:
  void write(uint32_t tstate, uint8_t reg, uint8_t value) override {
    writes.push_back({tstate, reg, value});
  }
  std::vector<Write> writes;
};

// ZX Spectrum 128 code: register 8 = 15 through 0xFFFD and 0xBFFD, then RET.
const std::vector<uint8_t> writes_register_8 = {
    0x01, 0xfd, 0xff,  // LD BC,0xFFFD   10
    0x3e, 0x08,        // LD A,8          7
    0xed, 0x79,        // OUT (C),A      12
    0x06, 0xbf,        // LD B,0xBF       7
    0x3e, 0x0f,        // LD A,15         7
    0xed, 0x79,        // OUT (C),A      12
    0xc9,              // RET
};

std::vector<std::vector<Write>> frames_of(const std::vector<uint8_t>& bytes, int frames,
                                          const AyTiming& timing = zx_spectrum_128_timing) {
  AyFile file;
  EXPECT_EQ(read_ay_file(bytes.data(), bytes.size(), file), nullptr);
  AyMachine machine;
  machine.start(bytes.data(), file.songs.at(0), timing);
  std::vector<std::vector<Write>> out;
  for (int f = 0; f < frames; ++f) {
    WriteLog log;
    machine.run_frame(log);
    out.push_back(log.writes);
  }
  return out;
}

AyTestFile one_song(AyTestSong song) {
  AyTestFile file;
  file.songs.push_back(std::move(song));
  return file;
}

// INIT returns at once; the interrupt routine writes register 8 every frame. Frame
// 0 runs the player's DI, CALL INIT, IM 1, EI and HALT; from frame 1 the interrupt
// (13 T-states), EI and RET at 0x0038 (14), CALL (17), LD BC and LD A (17) come
// before the first OUT, and LD B and LD A (14) between the two.
TEST(AyMachine, TheInterruptRoutinesWritesReachTheChipAtTheirTStates) {
  AyTestSong song;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  std::vector<uint8_t> code = {0xc9};
  code.insert(code.end(), writes_register_8.begin(), writes_register_8.end());
  song.blocks.push_back({0x8000, code});
  const auto frames = frames_of(ay_bytes(one_song(song)), 3);
  EXPECT_TRUE(frames[0].empty());
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1], frames[2]);
  const Write write = frames[1][0];
  EXPECT_EQ(write.reg, 8);
  EXPECT_EQ(write.value, 15);
  // The data OUT starts 13 + 14 + 17 + 17 + 12 + 14 = 87 T-states into the frame;
  // its write comes in its port cycle, after the two opcode fetches (8) and one
  // T-state of that cycle.
  EXPECT_EQ(write.tstate, 87u + 8 + 1);
}

// A routine that never returns is stopped by each frame's end, and the next frame
// goes on where it was; the writes keep coming at their times.
TEST(AyMachine, ALoopThatNeverEndsIsBoundedByTheFrame) {
  AyTestSong song;
  song.init = 0x8000;
  // JR back to the start instead of RET.
  std::vector<uint8_t> code(writes_register_8.begin(), writes_register_8.end() - 1);
  const auto back = static_cast<uint8_t>(-static_cast<int>(code.size() + 2));
  code.insert(code.end(), {0x18, back});
  song.blocks.push_back({0x8000, code});
  const auto frames = frames_of(ay_bytes(one_song(song)), 4);
  // 10 + 7 + 12 + 7 + 7 + 12 + 12 = 67 T-states a pass, so a frame of 70908
  // holds 1058 or 1059 of them.
  for (size_t f = 1; f < frames.size(); ++f) {
    EXPECT_GE(frames[f].size(), 1058u);
    EXPECT_LE(frames[f].size(), 1059u);
    for (const Write& w : frames[f]) EXPECT_LT(w.tstate, zx_spectrum_128_timing.frame_tstates + 24);
  }
}

// Without an interrupt address the player runs in interrupt mode 2 with I = 3 as the
// init left it: here the init points I at a table whose vector leads to the routine.
TEST(AyMachine, WithoutAnInterruptAddressTheInitsOwnInterruptMode2Runs) {
  AyTestSong song;
  song.init = 0x8000;
  // LD A,0x90; LD I,A; RET. The vector at 0x90FF is 0x9200.
  const std::vector<uint8_t> init = {0x3e, 0x90, 0xed, 0x47, 0xc9};
  std::vector<uint8_t> routine(writes_register_8.begin(), writes_register_8.end() - 1);
  routine.insert(routine.end(), {0xfb, 0xc9});  // EI; RET
  song.blocks.push_back({0x8000, init});
  song.blocks.push_back({0x90ff, {0x00, 0x92}});
  song.blocks.push_back({0x9200, routine});
  const auto frames = frames_of(ay_bytes(one_song(song)), 3);
  ASSERT_EQ(frames[2].size(), 1u);
  EXPECT_EQ(frames[2][0].reg, 8);
}

TEST(AyMachine, CpcPortsLatchSelectAndWrite) {
  AyTestSong song;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  // LD BC,0xF409; OUT (C),C; LD BC,0xF6C0; OUT (C),C; LD BC,0xF407; OUT (C),C;
  // LD BC,0xF680; OUT (C),C; RET: register 9 = 7.
  song.blocks.push_back(
      {0x8000, {0xc9, 0x01, 0x09, 0xf4, 0xed, 0x49, 0x01, 0xc0, 0xf6, 0xed, 0x49,
                0x01, 0x07, 0xf4, 0xed, 0x49, 0x01, 0x80, 0xf6, 0xed, 0x49, 0xc9}});
  const auto frames = frames_of(ay_bytes(one_song(song)), 2, amstrad_cpc_timing);
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0].reg, 9);
  EXPECT_EQ(frames[1][0].value, 7);
}

// A machine put back in a state saved after a frame's interrupt runs on as the
// machine saved. The routine (in interrupt mode 2, at 0x2800) shows what no
// register does: it first tests a bit of memory, which copies bits 5 and 3 of
// the Z80's hidden MEMPTR (the routine's address after the interrupt) into F, and
// writes F to register 0, R to register 1 and a counter in memory to register 2.
TEST(AyMachine, AMachineRestoredFromAStateSavedRunsOnAsTheMachineSaved) {
  AyTestSong song;
  song.init = 0x2900;
  song.blocks.push_back({0x2900, {0x3e, 0x40, 0xed, 0x47, 0xc9}});  // LD A,0x40; LD I,A; RET
  song.blocks.push_back({0x40ff, {0x00, 0x28}});                    // the vector: 0x2800
  song.blocks.push_back(
      {0x2800, {0xcb, 0x46, 0xf5, 0xd1,        // BIT 0,(HL); PUSH AF; POP DE
                0xed, 0x5f, 0x57,              // LD A,R; LD D,A
                0x01, 0xfd, 0xff, 0xaf,        // LD BC,0xFFFD; XOR A
                0xed, 0x79, 0x06, 0xbf, 0xed,  // OUT (C),A; LD B,0xBF;
                0x59, 0x06, 0xff, 0x3e, 0x01,  // OUT (C),E; LD B,0xFF; LD A,1
                0xed, 0x79, 0x06, 0xbf, 0xed,  // OUT (C),A; LD B,0xBF;
                0x51, 0x21, 0x00, 0x50, 0x34,  // OUT (C),D; LD HL,0x5000; INC (HL)
                0x5e, 0x06, 0xff, 0x3e, 0x02,  // LD E,(HL); LD B,0xFF; LD A,2
                0xed, 0x79, 0x06, 0xbf, 0xed,  // OUT (C),A; LD B,0xBF;
                0x59, 0xc9}});                 // OUT (C),E; RET
  const std::vector<uint8_t> bytes = ay_bytes(one_song(song));
  AyFile file;
  ASSERT_EQ(read_ay_file(bytes.data(), bytes.size(), file), nullptr);
  const auto run_on = [](AyMachine& machine) {
    std::vector<std::vector<Write>> frames;
    for (int f = 0; f < 4; ++f) {
      WriteLog log;
      if (f == 0) {
        machine.run_rest_of_frame(log);
      } else {
        machine.run_frame(log);
      }
      frames.push_back(log.writes);
    }
    return frames;
  };

  AyMachine saved;
  saved.start(bytes.data(), file.songs.at(0), zx_spectrum_128_timing);
  auto state = std::make_unique<AyMachineState>();
  saved.take_interrupt();
  EXPECT_FALSE(saved.save_state(*state)) << "the player starts with interrupts off";
  WriteLog first;
  saved.run_rest_of_frame(first);
  for (int f = 1; f < 6; ++f) saved.run_frame(first);
  saved.take_interrupt();
  ASSERT_TRUE(saved.save_state(*state));
  const std::vector<std::vector<Write>> expected = run_on(saved);
  ASSERT_EQ(expected[0].size(), 3u);
  EXPECT_EQ(expected[0][0].value & 0x28, 0x28) << "F shows MEMPTR's bits";
  EXPECT_NE(expected[0][1].value, expected[1][1].value) << "R counts the instructions";

  AyMachine restored;
  restored.start(bytes.data(), file.songs.at(0), zx_spectrum_128_timing);
  restored.restore_state(*state);
  EXPECT_EQ(run_on(restored), expected);
}

}  // namespace
}  // namespace volmira
