#pragma once

#include <string>

namespace volmira {

// UTF-8 of a wide text of the system, such as a path.
std::string utf8_of(const wchar_t* text);

}  // namespace volmira
