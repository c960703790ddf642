#pragma once

#include <cstdint>

namespace volmira {

// The whole scale the primary monitor's pixel density asks for: its pixels per inch
// over 96, rounded down, from 1 to `max_scale`. The process must be aware of the
// density (its manifest says so), or the system answers 96 and stretches the window.
int32_t primary_monitor_scale(int32_t max_scale);

}  // namespace volmira
