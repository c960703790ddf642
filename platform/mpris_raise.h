#pragma once

namespace volmira {

// A second launch's one step: asks the disk already running on the session bus to
// come to the front. True when it answered; false when none runs or there is no bus.
bool raise_running_disk();

}  // namespace volmira
