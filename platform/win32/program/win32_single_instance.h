#pragma once

#include <string>
#include <vector>

namespace volmira {

// One disk at a time: true when a copy of the disk (its window of this class and
// title) already runs. The first copy holds a named mutex until it ends.
bool another_copy_runs(const char* window_name);

// Hands the running copy's window the foreground right, which this copy, just
// started by the user, holds, and `files`, if any, to play: the window comes to
// the front itself, whether minimised, covered or elsewhere, and plays the files of
// launches started together as one list, in the order they were started. The
// caller then ends.
void hand_over_to_running_copy(const char* window_name, const std::vector<std::string>& files);

}  // namespace volmira
