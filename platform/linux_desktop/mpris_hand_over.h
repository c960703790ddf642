#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace volmira {

// A second launch's one step: hands `files`, if any, to the disk already running on
// the session bus, which plays those it can and comes to the front. Its answer, with
// a message for each file it cannot play; none when none runs, there is no bus, or
// the one running does not answer in time: this launch then plays on its own.
std::optional<HandOverAnswer> hand_over_to_running_disk(const std::vector<std::string>& files);

}  // namespace volmira
