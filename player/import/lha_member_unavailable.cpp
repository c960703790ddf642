// LHA archives in the Windows build, which has no liblhasa: recognised, and refused.
#include "tools/files/lha_member.h"

namespace volmira {

const char* unpack_first_lha_member(const uint8_t*, size_t, size_t, std::vector<uint8_t>&) {
  return "LHA-packed files cannot be unpacked by the Windows build";
}

}  // namespace volmira
