#include "player/tune_format.h"

#include <cstring>

namespace volmira {

const char* tune_format_problem(const uint8_t* data, size_t size) {
  if (size < tune_header_bytes) return "shorter than a tune header";
  if (std::memcmp(data, "KVR!", 4) != 0) return "wrong magic, not \"KVR!\"";
  const uint8_t* end = data + size;
  const uint8_t* title_end = static_cast<const uint8_t*>(
      std::memchr(data + tune_header_bytes, 0, size - tune_header_bytes));
  if (!title_end) return "title without a terminating 0 byte";
  const uint8_t* credit_end = static_cast<const uint8_t*>(
      std::memchr(title_end + 1, 0, static_cast<size_t>(end - (title_end + 1))));
  if (!credit_end) return "credit line without a terminating 0 byte";
  const size_t frame_count = data[4] | data[5] << 8;
  const size_t planes = static_cast<size_t>(end - (credit_end + 1));
  if (planes != tune_register_planes * frame_count) {
    return "length differs from header, texts and 14 register planes of the frame count";
  }
  return nullptr;
}

}  // namespace volmira
