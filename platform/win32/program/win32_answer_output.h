#pragma once

#include <string>

namespace volmira {

// Writes a program's answer (its usage, version or refusal) where its user sees
// it: on its standard output or error when it has them (redirected, or handed over
// by the console or shell that started it), else on the console of the process that
// started it, else, for a program started from the desktop, in a box captioned
// `caption`.
void write_answer(const std::string& text, bool to_error, const char* caption);

}  // namespace volmira
