#pragma once

namespace volmira {

// Shows a message box with nothing of the disk behind it: every box the disk shows
// ends it, and a window the box finds unpainted (the start-up fails before the
// first paint) would stand behind it as a black rectangle. The windows of the
// calling thread are hidden first; returns when the box is closed.
void show_box_alone(const char* text, const char* caption);

}  // namespace volmira
