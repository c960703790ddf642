#pragma once

#include <string>
#include <vector>

namespace volmira {

// One disk at a time: true when a copy of the disk already runs, after its window
// (of this class and title) has been restored and brought to the front and handed
// `files`, if any, to play as a drop; the caller then ends. The first copy holds a
// named mutex until it ends.
bool hand_over_to_running_copy(const char* window_name, const std::vector<std::string>& files);

}  // namespace volmira
