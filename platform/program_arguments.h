#pragma once

#include <string>
#include <vector>

namespace volmira {

// The arguments a program was started with, after its name, as UTF-8 texts. On
// Windows they are taken from the wide command line, since `argv` there is in the
// ANSI code page and loses every character the code page lacks; elsewhere they are
// `argv` as it is.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace volmira
