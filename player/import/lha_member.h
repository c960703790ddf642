#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace volmira {

// True when the bytes start like an LHA archive: a header whose method is "-lXX-".
inline bool looks_like_lha(const uint8_t* data, size_t size) {
  return size >= 7 && data[2] == '-' && data[3] == 'l' && data[6] == '-';
}

// Unpacks the first file of an LHA archive into `contents`, through liblhasa;
// returns why it cannot, or null. A file that declares more than `largest_bytes`
// is refused before it is unpacked, and unpacking stops there too; the unpacked
// bytes must match the declared length and checksum.
const char* unpack_first_lha_member(const uint8_t* data, size_t size, size_t largest_bytes,
                                    std::vector<uint8_t>& contents);

}  // namespace volmira
