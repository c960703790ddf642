#include "player/import/lh5_stream.h"

#include <lhasa.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace volmira {
namespace {

// The packed bytes as the decoder's input.
struct PackedBytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

size_t read_packed(void* buffer, size_t length, void* handle) {
  auto& packed = *static_cast<PackedBytes*>(handle);
  const size_t count = std::min(length, packed.size - packed.at);
  if (count > 0) std::memcpy(buffer, packed.data + packed.at, count);
  packed.at += count;
  return count;
}

struct DecoderFree {
  void operator()(LHADecoder* decoder) const { lha_decoder_free(decoder); }
};

}  // namespace

size_t unpack_lh5_stream(const uint8_t* data, size_t size, size_t length,
                         const std::function<void(const uint8_t* bytes, size_t count)>& take) {
  PackedBytes packed{data, size};
  char method[] = "-lh5-";
  std::unique_ptr<LHADecoder, DecoderFree> decoder(
      lha_decoder_new(lha_decoder_for_name(method), read_packed, &packed, length));
  if (!decoder) return 0;
  std::array<uint8_t, 4096> piece;
  size_t unpacked = 0;
  while (unpacked < length) {
    const size_t got = lha_decoder_read(decoder.get(), piece.data(), piece.size());
    if (got == 0) break;
    take(piece.data(), got);
    unpacked += got;
  }
  return unpacked;
}

}  // namespace volmira
