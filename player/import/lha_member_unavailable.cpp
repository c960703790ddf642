// LHA archives in the builds without liblhasa (Windows, the page): recognised, and refused.
#include "player/import/lha_member.h"

namespace volmira {

const char* unpack_first_lha_member(const uint8_t*, size_t, size_t, std::vector<uint8_t>&) {
  return "LHA-packed files cannot be unpacked by this build";
}

}  // namespace volmira
