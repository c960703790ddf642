#include "tools/files/wav_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/utf8_path.h"
#include "player/byte_writer.h"
#include "tools/files/file_bytes.h"

namespace volmira {
namespace {

constexpr uint16_t pcm_format_tag = 1;
constexpr uint16_t channels = 2;
constexpr uint32_t samples_per_second = 44100;
constexpr uint16_t bits_per_sample = 16;
constexpr uint16_t block_align = channels * bits_per_sample / 8;
constexpr uint32_t format_chunk_bytes = 16;  // the PCM format chunk has no extension

struct ChunkWriter {
  std::vector<uint8_t> bytes;

  void text(const char (&four)[5]) { bytes.insert(bytes.end(), four, four + 4); }
  void u16(uint16_t value) { put_u16_little(bytes, value); }
  void u32(uint32_t value) { put_u32_little(bytes, value); }
  // An INFO entry: the text with its terminator, padded to an even size that the
  // entry's own size does not count.
  void info(const char (&id)[5], const std::string& value) {
    if (value.empty()) return;
    text(id);
    u32(static_cast<uint32_t>(value.size() + 1));
    put_text(bytes, value);
    if (bytes.size() % 2) bytes.push_back(0);
  }
  void chunk(const char (&id)[5], const std::vector<uint8_t>& body) {
    text(id);
    u32(static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
};

std::vector<uint8_t> info_list(const WavTags& tags) {
  ChunkWriter list;
  list.text("INFO");
  list.info("INAM", tags.title);
  list.info("IART", tags.artist);
  list.info("IPRD", tags.album);
  list.info("ITRK", tags.track);
  return list.bytes.size() > 4 ? list.bytes : std::vector<uint8_t>{};
}

}  // namespace

std::vector<uint8_t> wav_header(uint32_t pcm_bytes, const WavTags& tags) {
  ChunkWriter body;
  body.text("WAVE");
  body.text("fmt ");
  body.u32(format_chunk_bytes);
  body.u16(pcm_format_tag);
  body.u16(channels);
  body.u32(samples_per_second);
  body.u32(samples_per_second * block_align);
  body.u16(block_align);
  body.u16(bits_per_sample);
  if (const auto list = info_list(tags); !list.empty()) body.chunk("LIST", list);
  body.text("data");
  body.u32(pcm_bytes);
  ChunkWriter file;
  file.text("RIFF");
  file.u32(static_cast<uint32_t>(body.bytes.size() + pcm_bytes + pcm_bytes % 2));
  file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
  return file.bytes;
}

namespace {

// Whether a sound of `pcm_bytes` fits the 32-bit sizes of a WAVE file: the RIFF size
// counts the header after its first 8 bytes, the sound and its pad.
bool fits_wav(uint64_t pcm_bytes, const WavTags& tags) {
  return pcm_bytes + pcm_bytes % 2 <= UINT32_MAX - wav_header(0, tags).size();
}

}  // namespace

bool write_wav_file(const std::string& path, const uint8_t* pcm, size_t pcm_bytes,
                    const WavTags& tags) {
  if (!fits_wav(pcm_bytes, tags)) return false;
  const auto header = wav_header(static_cast<uint32_t>(pcm_bytes), tags);
  const uint8_t pad[1] = {0};
  return write_file_parts(path, {header, {pcm, pcm_bytes}, {pad, pcm_bytes % 2}});
}

bool write_wav_stream(const std::string& path, const WavTags& tags,
                      const std::function<void(const SoundSink&)>& produce) {
  // The sound comes a buffer of 20 ms at a time: gathered into writes of 1 MiB.
  std::vector<char> gathered(std::size_t{1} << 20);
  std::ofstream file;
  file.rdbuf()->pubsetbuf(gathered.data(), static_cast<std::streamsize>(gathered.size()));
  const std::filesystem::path file_path = path_of_utf8(path);
  file.open(file_path, std::ios::binary);
  if (!file) return false;
  // The header is written again once the sound's length is known; its size does
  // not depend on that length.
  const auto write = [&file](const uint8_t* bytes, size_t size) {
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  };
  const std::vector<uint8_t> placeholder = wav_header(0, tags);
  write(placeholder.data(), placeholder.size());
  uint64_t pcm_bytes = 0;
  produce([&](const uint8_t* bytes, size_t size) {
    write(bytes, size);
    pcm_bytes += size;
  });
  bool written = file && fits_wav(pcm_bytes, tags);
  if (written) {
    if (pcm_bytes % 2 != 0) file.put('\0');
    const std::vector<uint8_t> header = wav_header(static_cast<uint32_t>(pcm_bytes), tags);
    file.seekp(0);
    write(header.data(), header.size());
  }
  file.close();
  written = written && file;
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(file_path, ignored);
  }
  return written;
}

}  // namespace volmira
