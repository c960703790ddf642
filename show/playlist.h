#pragma once

#include <array>
#include <cstdint>

namespace volmira {

// The tune asset identifiers in playing order; entry 0 plays first and the last
// entry is followed by the first.
inline constexpr int playlist_length = 26;
extern const std::array<int32_t, playlist_length> playlist;

}  // namespace volmira
