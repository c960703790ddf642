// LHA archives in the Windows build, which has no liblhasa: recognised, and refused.
#include "tools/lha_member.h"

namespace volmira {

bool looks_like_lha(const uint8_t* data, size_t size) {
  return size >= 7 && data[2] == '-' && data[3] == 'l' && data[6] == '-';
}

const char* unpack_first_lha_member(const uint8_t*, size_t, size_t, std::vector<uint8_t>&) {
  return "LHA-packed files cannot be unpacked by the Windows build";
}

}  // namespace volmira
