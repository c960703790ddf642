#pragma once

namespace volmira {

// The scroller's text, zero-terminated: the bytes of assets/scroll_text.txt,
// embedded by the build (the file holds the text alone, with no final newline).
extern const char scroll_text[];

}  // namespace volmira
