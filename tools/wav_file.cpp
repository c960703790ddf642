/*
 * Builds a WAVE header in memory and writes it to a file, followed by the sound. Both size fields
 * derive from the sound's length, so that must be known before writing starts.
 */
#include "tools/wav_file.h"

#include <cstdio>

namespace volmira {
namespace {

constexpr uint16_t pcm_format_tag = 1;
constexpr uint16_t channels = 2;
constexpr uint32_t samples_per_second = 44100;
constexpr uint16_t bits_per_sample = 16;
constexpr uint16_t block_align = channels * bits_per_sample / 8;
constexpr uint32_t format_chunk_bytes = 16;  // the PCM format chunk has no extension

// Each call stores at `at` and advances it, so calls must follow the header's field order. Shifts
// make numbers little-endian on any host.
struct HeaderWriter {
  std::array<uint8_t, wav_header_bytes>& bytes;
  size_t at = 0;

  void text(const char (&four)[5]) {
    for (int i = 0; i < 4; ++i) bytes[at++] = static_cast<uint8_t>(four[i]);
  }
  void u16(uint16_t value) {
    bytes[at++] = value & 0xff;
    bytes[at++] = value >> 8;
  }
  void u32(uint32_t value) {
    u16(value & 0xffff);
    u16(value >> 16);
  }
};

}  // namespace

std::array<uint8_t, wav_header_bytes> wav_header(uint32_t pcm_bytes) {
  std::array<uint8_t, wav_header_bytes> bytes{};
  HeaderWriter out{bytes};
  out.text("RIFF");
  // RIFF's size omits its own first 8 bytes: 100 bytes of sound give 36 + 100 = 136.
  out.u32(static_cast<uint32_t>(wav_header_bytes - 8) + pcm_bytes);
  out.text("WAVE");
  out.text("fmt ");
  out.u32(format_chunk_bytes);
  out.u16(pcm_format_tag);
  out.u16(channels);
  out.u32(samples_per_second);
  out.u32(samples_per_second * block_align);
  out.u16(block_align);
  out.u16(bits_per_sample);
  out.text("data");
  out.u32(pcm_bytes);
  return bytes;
}

bool write_wav_file(const std::string& path, const uint8_t* pcm, size_t pcm_bytes) {
  // A longer sound would wrap the 32-bit RIFF size.
  if (pcm_bytes > UINT32_MAX - (wav_header_bytes - 8)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const auto header = wav_header(static_cast<uint32_t>(pcm_bytes));
  bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                 (pcm_bytes == 0 || std::fwrite(pcm, 1, pcm_bytes, file) == pcm_bytes);
  // fclose stands first so it runs even after a failed write; its flush can fail too.
  written = std::fclose(file) == 0 && written;
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace volmira
