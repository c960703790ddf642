#include <windows.h>

#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/win32/win32_utf8.h"

namespace volmira {

std::vector<std::string> program_arguments(int, char**) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> texts;
  for (int i = 1; arguments != nullptr && i < count; ++i) texts.push_back(utf8_of(arguments[i]));
  LocalFree(arguments);
  return texts;
}

}  // namespace volmira
