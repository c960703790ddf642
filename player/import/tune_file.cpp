#include "player/import/tune_file.h"

#include <cstring>

#include "player/import/lha_member.h"
#include "player/psg_tune.h"
#include "player/tune_format.h"
#include "player/ym_tune.h"

namespace volmira {
namespace {

const char* tune_from_tune_format(const uint8_t* data, size_t size, std::vector<uint8_t>& tune) {
  if (const char* problem = tune_format_problem(data, size)) return problem;
  tune.assign(data, data + size);
  return nullptr;
}

// Reads a recording with `reader` and, when it succeeds, stores it in the tune format.
// Its texts come from 0-terminated fields, so they hold no 0 byte.
template <typename Reader>
const char* tune_from_recording(Reader reader, const uint8_t* data, size_t size,
                                std::vector<uint8_t>& tune) {
  TuneRecording recording;
  const char* problem = reader(data, size, recording);
  if (!problem) tune = tune_bytes_of(recording);
  return problem;
}

const char* tune_from_unpacked(const uint8_t* data, size_t size, std::vector<uint8_t>& tune) {
  if (size >= 4 && std::memcmp(data, "KVR!", 4) == 0) {
    return tune_from_tune_format(data, size, tune);
  }
  if (looks_like_ym(data, size)) return tune_from_recording(read_ym, data, size, tune);
  if (looks_like_psg(data, size)) return tune_from_recording(read_psg, data, size, tune);
  return "wrong magic, not a tune (\"KVR!\"), YM, PSG or LHA file";
}

}  // namespace

const char* tune_from_file_bytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& tune) {
  if (!looks_like_lha(bytes.data(), bytes.size())) {
    return tune_from_unpacked(bytes.data(), bytes.size(), tune);
  }
  std::vector<uint8_t> unpacked;
  if (const char* problem =
          unpack_first_lha_member(bytes.data(), bytes.size(), ym_largest_file_bytes, unpacked)) {
    return problem;
  }
  if (!looks_like_ym(unpacked.data(), unpacked.size())) return "LHA member is not a YM file";
  return tune_from_unpacked(unpacked.data(), unpacked.size(), tune);
}

}  // namespace volmira
