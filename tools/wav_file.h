#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace volmira {

// The player's output format as a RIFF WAVE file: PCM, 2 channels, 44100 Hz, 16-bit.
constexpr size_t wav_header_bytes = 44;

// The 44-byte RIFF header for `pcm_bytes` bytes of sound in the player's format.
std::array<uint8_t, wav_header_bytes> wav_header(uint32_t pcm_bytes);

// Writes the header and the sound to `path`; false (and no file left behind) when
// the file cannot be written.
bool write_wav_file(const std::string& path, const uint8_t* pcm, size_t pcm_bytes);

}  // namespace volmira
