#include "tools/composer/tune_writer.h"

namespace volmira::composer {

namespace {
void append_u16(std::vector<uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xff));
  bytes.push_back(static_cast<uint8_t>(value >> 8 & 0xff));
}

void append_text(std::vector<uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}
}  // namespace

std::vector<uint8_t> tune_asset_bytes(const Song& song, const std::vector<RegisterFrame>& frames) {
  std::vector<uint8_t> bytes{'K', 'V', 'R', '!'};
  append_u16(bytes, static_cast<int>(frames.size()));
  append_u16(bytes, song.loop_frame);
  append_text(bytes, song.title);
  append_text(bytes, song.credit);
  for (size_t reg = 0; reg < register_count; ++reg) {
    for (const RegisterFrame& frame : frames) bytes.push_back(frame[reg]);
  }
  return bytes;
}

}  // namespace volmira::composer
