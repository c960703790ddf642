#pragma once

#include <cstdint>
#include <vector>

#include "tools/composer/song.h"
#include "tools/composer/song_renderer.h"

namespace volmira::composer {

// The tune asset bytes: "KVR!", frame count, loop frame, title and credit with
// their terminators, then 14 register planes of one byte per frame.
std::vector<uint8_t> tune_asset_bytes(const Song& song, const std::vector<RegisterFrame>& frames);

}  // namespace volmira::composer
