#include "platform/win32/win32_sound_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/fake_wave_out.h"

namespace volmira {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The player's wait for a buffer of its ring, long enough to find a stalled output.
constexpr uint32_t ring_wait_ms = 250;

// Buffers numbered from 1, each with data of its own, as the player hands them over.
class Buffers {
 public:
  Buffers() {
    for (size_t i = 0; i < headers_.size(); ++i) {
      headers_[i].data = bytes_[i].data();
      headers_[i].length = static_cast<uint32_t>(bytes_[i].size());
    }
  }
  SoundBuffer& operator[](int number) { return headers_[number - 1]; }

  // The player's prepare and write of a buffer, which take no failure.
  void submit(Win32SoundDevice& device, int number) {
    SoundBuffer& buffer = (*this)[number];
    buffer.done = false;
    EXPECT_EQ(device.prepare(buffer), 0) << "buffer " << number;
    EXPECT_EQ(device.write(buffer), 0) << "buffer " << number;
  }
  // The numbers of the buffers whose data an output was given.
  std::vector<int> numbers(const std::vector<const char*>& written) const {
    std::vector<int> found;
    for (const char* data : written) {
      int number = 0;
      for (size_t i = 0; i < headers_.size(); ++i) {
        if (data == reinterpret_cast<const char*>(bytes_[i].data()))
          number = static_cast<int>(i + 1);
      }
      found.push_back(number);
    }
    return found;
  }
  std::vector<int> done() const {
    std::vector<int> found;
    for (size_t i = 0; i < headers_.size(); ++i) {
      if (headers_[i].done) found.push_back(static_cast<int>(i + 1));
    }
    return found;
  }

 private:
  std::array<std::array<uint8_t, 16>, 5> bytes_{};
  std::array<SoundBuffer, 5> headers_;
};

// Buffers 1-3 written to the first output, which plays 1 and 2; buffer 4 then meets
// the loss: a gone driver as it is prepared or written, or an output that plays no
// more.
enum class Loss { on_prepare, on_write, stall };

void lose_output_with_two_played(FakeWaveOut& wave_out, Win32SoundDevice& device, Buffers& buffers,
                                 Loss loss) {
  ASSERT_TRUE(device.open_output());
  for (int number : {1, 2, 3}) buffers.submit(device, number);
  wave_out.play(2);
  if (loss == Loss::on_prepare) wave_out.lose_driver();
  EXPECT_EQ(device.prepare(buffers[4]), 0);
  if (loss == Loss::on_write) wave_out.lose_driver();
  EXPECT_EQ(device.write(buffers[4]), 0);
}

// The player's waits for a buffer still playing, until the device opens another
// output; it tries once a second.
void wait_for_new_output(FakeWaveOut& wave_out, Win32SoundDevice& device, SoundBuffer& buffer) {
  const size_t outputs = wave_out.outputs.size();
  for (int wait = 0; wait < 40 && wave_out.outputs.size() == outputs; ++wait) {
    device.wait_until_played(buffer, ring_wait_ms);
  }
}

TEST(Win32SoundDevice, ANewOutputIsGivenJustTheBuffersTheLostOneHadNotPlayedInOrder) {
  const struct {
    const char* name;
    Loss loss;
  } cases[] = {
      {"no driver as buffer 4 is prepared", Loss::on_prepare},
      {"no driver as buffer 4 is written", Loss::on_write},
      {"buffer 3 not played for longer than the ring holds", Loss::stall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWaveOut wave_out;
    Win32SoundDevice device(wave_out);
    Buffers buffers;
    lose_output_with_two_played(wave_out, device, buffers, c.loss);
    // The player waits for its oldest buffer, then for the first one still playing.
    device.wait_until_played(buffers[1], ring_wait_ms);
    if (wave_out.outputs.size() == 1) wait_for_new_output(wave_out, device, buffers[3]);

    ASSERT_EQ(wave_out.outputs.size(), 2u);
    EXPECT_FALSE(wave_out.outputs[0].open);
    EXPECT_THAT(buffers.numbers(wave_out.outputs[1].written), ElementsAre(3, 4));
    EXPECT_THAT(buffers.done(), ElementsAre(1, 2));

    // The player hands the played buffers back and uses one again.
    EXPECT_EQ(device.unprepare(buffers[1]), 0);
    EXPECT_EQ(device.unprepare(buffers[2]), 0);
    buffers.submit(device, 1);
    wave_out.play(3);
    device.wait_until_played(buffers[3], ring_wait_ms);
    EXPECT_THAT(buffers.numbers(wave_out.outputs[1].written), ElementsAre(3, 4, 1));
    EXPECT_THAT(buffers.done(), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(wave_out.misuses, IsEmpty());
  }
}

// A new output that has not yet played a buffer is starting, as the first one
// does, not stalled: a ring-long wait that ends without a played buffer keeps it.
TEST(Win32SoundDevice, ANewOutputSlowToPlayItsFirstBufferIsKept) {
  FakeWaveOut wave_out;
  Win32SoundDevice device(wave_out);
  Buffers buffers;
  lose_output_with_two_played(wave_out, device, buffers, Loss::on_write);
  device.wait_until_played(buffers[1], ring_wait_ms);
  ASSERT_EQ(wave_out.outputs.size(), 2u);
  device.wait_until_played(buffers[3], ring_wait_ms);
  device.wait_until_played(buffers[3], ring_wait_ms);
  ASSERT_EQ(wave_out.outputs.size(), 2u) << "another output opened in place of a starting one";
  EXPECT_TRUE(wave_out.outputs[1].open);
  wave_out.play(1);
  device.wait_until_played(buffers[3], ring_wait_ms);
  EXPECT_THAT(buffers.done(), ElementsAre(1, 2, 3));
  EXPECT_THAT(wave_out.misuses, IsEmpty());
}

TEST(Win32SoundDevice, WhileNoNewOutputOpensThePlayedBuffersAreHandedBackAndTheRestWait) {
  FakeWaveOut wave_out;
  Win32SoundDevice device(wave_out);
  Buffers buffers;
  lose_output_with_two_played(wave_out, device, buffers, Loss::on_write);
  wave_out.open_fails = true;
  device.wait_until_played(buffers[1], ring_wait_ms);
  ASSERT_EQ(wave_out.outputs.size(), 1u);
  EXPECT_FALSE(wave_out.outputs[0].open);
  EXPECT_THAT(buffers.done(), ElementsAre(1, 2));
  EXPECT_EQ(device.unprepare(buffers[1]), 0);
  EXPECT_EQ(device.unprepare(buffers[2]), 0);
  buffers.submit(device, 1);
  buffers.submit(device, 5);

  wave_out.open_fails = false;
  wait_for_new_output(wave_out, device, buffers[3]);
  ASSERT_EQ(wave_out.outputs.size(), 2u);
  EXPECT_THAT(buffers.numbers(wave_out.outputs[1].written), ElementsAre(3, 4, 1, 5));
  EXPECT_THAT(buffers.done(), ElementsAre(2)) << "only the buffer not used again";
  EXPECT_THAT(wave_out.misuses, IsEmpty());
}

}  // namespace
}  // namespace volmira
