#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace volmira {

// The player's output format as a RIFF WAVE file: PCM, 2 channels, 44100 Hz, 16-bit.

// What music players show of a file, written as a LIST chunk of type INFO between
// the format and the sound; empty texts are left out, and no chunk when all are.
struct WavTags {
  std::string title;   // INAM
  std::string artist;  // IART
  std::string album;   // IPRD
  std::string track;   // ITRK
};

// Everything before the sound bytes: the RIFF header, the format chunk, the tags
// and the data chunk's header, for `pcm_bytes` bytes of sound.
std::vector<uint8_t> wav_header(uint32_t pcm_bytes, const WavTags& tags = {});

// Writes the header and the sound (and a pad byte after an odd-sized sound) to
// `path`; false (and no file left behind) when the file cannot be written.
bool write_wav_file(const std::string& path, const uint8_t* pcm, size_t pcm_bytes,
                    const WavTags& tags = {});

// Where a producer hands the sound over, piece by piece.
using SoundSink = std::function<void(const uint8_t* bytes, size_t size)>;

// Writes a WAVE file of the sound that `produce` hands to the sink it is given, in
// pieces as it makes them, so that the sound is never held whole; the header states
// the length the sound came to. False (and no file left behind) when the file
// cannot be written or the sound grows too long for a WAVE file.
bool write_wav_stream(const std::string& path, const WavTags& tags,
                      const std::function<void(const SoundSink&)>& produce);

}  // namespace volmira
