#pragma once

#include <string>
#include <vector>

namespace volmira {

// A second launch's one step: hands `files`, if any, to the disk already running on
// the session bus, which plays them as a drop of them, and brings it to the front.
// True when it answered; false when none runs, there is no bus, or the one running
// does not answer in time: this launch then plays on its own.
bool hand_over_to_running_disk(const std::vector<std::string>& files);

}  // namespace volmira
