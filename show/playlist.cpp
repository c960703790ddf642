#include "show/playlist.h"

namespace volmira {

// Every embedded tune once; note 126 before 125.
const std::array<int32_t, playlist_length> playlist = {
    114, 102, 103, 104, 111, 112, 113, 101, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 126, 125, 127, 129, 130, 131, 132, 133,
};

}  // namespace volmira
