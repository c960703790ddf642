#include <mutex>

#include "sound/chip_levels.h"
#include "sound/music_player.h"

namespace volmira {
namespace {

// The band-limiting kernel: a Hamming-windowed sinc over two sample periods,
// sinc((n - 63.5) / 128) × (0.54 - 0.46 × cos(2πn / 127)), normalised to sum 1 and
// symmetric about the middle. Carried to 16 digits so that the first half sums to
// exactly one half in double precision.
constexpr double step_kernel[128] = {
    0.0007972431210221516, 0.0008152064996008655, 0.0008447924775314896, 0.0008864606366642571,
    0.0009406301712462173, 0.001007677515787512,  0.001087934129054332,  0.001181684445143002,
    0.00128916400192183,   0.001410557756409498,  0.001545998595893739,  0.001695566052785407,
    0.001859285230354018,  0.002037125945605404,  0.002229002094643918,  0.002434771244914945,
    0.002654234457752337,  0.002887136343664225,  0.003133165351783908,  0.003391954293894633,
    0.00366308110241278,   0.00394606982068771,   0.004240391822953223,  0.004545467260249598,
    0.004860666727631452,  0.005185313146989531,  0.005518683858848785,  0.005860012915564927,
    0.006208493567431682,  0.006563280932335042,  0.006923494838753613,  0.007288222831108769,
    0.00765652332571926,   0.008027428904915212,  0.008399949736219573,  0.008773077102914006,
    0.009145787031773987,  0.009517044003286713,  0.009885804729257881,  0.01025102198237137,
    0.01061164846199103,   0.01096664068028739,   0.01131496285263589,   0.01165559077616655,
    0.01198751568035041,   0.01230974803358319,   0.01262132128987352,   0.01292129555995994,
    0.01320876119146652,   0.01348284224306211,   0.0137426998380086,    0.01398753538297028,
    0.01421659363850473,   0.01442916562826558,   0.01462459137461417,   0.01480226244905952,
    0.01496162432671947,   0.01510217853481815,   0.01522348458610113,   0.01532516168895732,
    0.0154068902269806,    0.0154684130016808,    0.01550953623305841,   0.01553013031378591,
    0.01553013031378591,   0.01550953623305841,   0.0154684130016808,    0.0154068902269806,
    0.01532516168895732,   0.01522348458610113,   0.01510217853481815,   0.01496162432671947,
    0.01480226244905952,   0.01462459137461417,   0.01442916562826558,   0.01421659363850473,
    0.01398753538297028,   0.0137426998380086,    0.01348284224306211,   0.01320876119146652,
    0.01292129555995994,   0.01262132128987352,   0.01230974803358319,   0.01198751568035041,
    0.01165559077616655,   0.01131496285263589,   0.01096664068028739,   0.01061164846199103,
    0.01025102198237137,   0.009885804729257881,  0.009517044003286713,  0.009145787031773987,
    0.008773077102914006,  0.008399949736219573,  0.008027428904915212,  0.00765652332571926,
    0.007288222831108769,  0.006923494838753613,  0.006563280932335042,  0.006208493567431682,
    0.005860012915564927,  0.005518683858848785,  0.005185313146989531,  0.004860666727631452,
    0.004545467260249598,  0.004240391822953223,  0.00394606982068771,   0.00366308110241278,
    0.003391954293894633,  0.003133165351783908,  0.002887136343664225,  0.002654234457752337,
    0.002434771244914945,  0.002229002094643918,  0.002037125945605404,  0.001859285230354018,
    0.001695566052785407,  0.001545998595893739,  0.001410557756409498,  0.00128916400192183,
    0.001181684445143002,  0.001087934129054332,  0.001007677515787512,  0.0009406301712462173,
    0.0008864606366642571, 0.0008447924775314896, 0.0008152064996008655, 0.0007972431210221516,
};

// A whole step and half a step in 16.16 fixed point.
constexpr int32_t step_one = 65536;
constexpr int32_t step_half = 32768;

// The chip's 32 output levels by level index, 0..65535.
constexpr uint32_t volume_table[32] = {0,     0,     239,   464,   656,   810,   1006,  1234,
                                       1553,  1922,  2322,  2614,  3121,  3766,  4400,  5024,
                                       5969,  7157,  8418,  9620,  11425, 13695, 15941, 18270,
                                       21762, 26144, 30512, 34884, 41426, 49410, 57506, 65535};
// The AY-3-8912's 16 levels, 0..65535, each standing for two of the YM2149's
// envelope steps.
constexpr uint32_t ay_volume_table[16] = {0,     836,   1212,  1773,  2619,  3875,  5397,  8823,
                                          10392, 16706, 23339, 29292, 36969, 46421, 55195, 65535};
constexpr uint32_t full_volume = 65535;
constexpr uint32_t full_pan = 255;

// Pans in the order of level_tables: A left, A right, B left, B right, C left, C right.
// The disk's stereo puts A mostly left, B mostly right and C in the centre.
constexpr uint8_t mono_pans[6] = {255, 255, 255, 255, 255, 255};
// A channel's left and right pans on the left, in the centre and on the right.
constexpr uint8_t side_pans[3][2] = {{255, 85}, {170, 170}, {85, 255}};
// For each stereo layout, the channels heard on the left, in the centre and on the right.
constexpr uint8_t layout_channels[6][3] = {{0, 2, 1}, {0, 1, 2}, {1, 0, 2},
                                           {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

struct Pans {
  uint8_t bytes[6];
};

Pans stereo_pans(StereoLayout layout) {
  Pans pans{};
  const uint8_t* channels = layout_channels[static_cast<int>(layout)];
  for (int side = 0; side < 3; ++side) {
    pans.bytes[2 * channels[side]] = side_pans[side][0];
    pans.bytes[2 * channels[side] + 1] = side_pans[side][1];
  }
  return pans;
}

uint32_t chip_level(ChipVolumes volumes, int index) {
  return volumes == ChipVolumes::ay ? ay_volume_table[index / 2] : volume_table[index];
}

// A completed sample word: the integer parts of the left and right 16.16 sums,
// left in the low half, right in the high half.
uint32_t stereo_word(uint32_t left_sum, uint32_t right_sum) {
  return (left_sum >> 16) + (right_sum & 0xffff0000u);
}

}  // namespace

// Lays down the levels in force from `position` up to `target`, in a later sample
// period (render_to, in music_player.h, stays within one). Sample n weighs sample
// periods n - 1 and n with the two halves of the kernel, so the open sample
// (ending in the current period) collects the second half and the next sample the
// first half; a sample is written once its window is complete.
void MusicPlayer::render_across(uint32_t target) {
  const uint32_t left = static_cast<uint32_t>(level_left);
  const uint32_t right = static_cast<uint32_t>(level_right);
  const uint32_t from_phase = position % 64;
  const uint32_t to_phase = target % 64;
  const int32_t* const steps = step_table;

  uint32_t sample = position / 64;
  const uint32_t open_rest = step_one - steps[64 + from_phase];
  frame_buffer[sample] += stereo_word(open_left + left * open_rest, open_right + right * open_rest);
  const uint32_t next_rest = step_half - steps[from_phase];
  open_left = next_left + left * next_rest;
  open_right = next_right + right * next_rest;

  // Whole sample periods at one level. After the first, each sample's window lies
  // wholly at the levels, so the sample is the levels themselves.
  const uint32_t end = target / 64;
  if (++sample != end) {
    frame_buffer[sample] +=
        stereo_word(open_left + left * step_half, open_right + right * step_half);
    open_left = left * step_half;
    open_right = right * step_half;
    const uint32_t levels = stereo_word(left * step_one, right * step_one);
    for (++sample; sample != end; ++sample) frame_buffer[sample] += levels;
  }

  position = target;
  const uint32_t open_weight = steps[64 + to_phase] - step_half;
  open_left += left * open_weight;
  open_right += right * open_weight;
  next_left = left * steps[to_phase];
  next_right = right * steps[to_phase];
}

uint8_t fixed_volume_nearest(uint32_t level) {
  uint8_t nearest = 0;
  for (uint8_t volume = 1; volume < 16; ++volume) {
    const auto distance = [level](uint8_t v) {
      const uint32_t at = volume_table[2 * v + 1];
      return at > level ? at - level : level - at;
    };
    if (distance(volume) < distance(nearest)) nearest = volume;
  }
  return nearest;
}

void MusicPlayer::build_level_tables(const uint8_t* pans) {
  for (int table = 0; table < 6; ++table) {
    for (int index = 0; index < 32; ++index) {
      const uint32_t level = chip_level(tables_setup.volumes, index) * amplitude / full_volume;
      level_tables[table][index] = static_cast<int32_t>(level * pans[table] / full_pan);
    }
  }
}

void MusicPlayer::use_stereo() {
  std::lock_guard<std::mutex> frame(frame_lock);
  mono_output = false;
  build_tune_level_tables();
}

void MusicPlayer::use_mono() {
  std::lock_guard<std::mutex> frame(frame_lock);
  mono_output = true;
  build_tune_level_tables();
}

void MusicPlayer::build_tune_level_tables() {
  if (mono_output || tables_setup.layout == StereoLayout::mono) {
    build_level_tables(mono_pans);
  } else {
    build_level_tables(stereo_pans(tables_setup.layout).bytes);
  }
}

// Running sums of the kernel in 16.16, accumulated in double precision in index order.
void MusicPlayer::build_step_table() {
  double sum = 0.0;
  for (int n = 0; n < 128; ++n) {
    step_table[n] = static_cast<int32_t>(65536.0 * sum);
    sum += step_kernel[n];
  }
}

}  // namespace volmira
