#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// A command line from fuzzer bytes: the arguments are the pieces between 0 bytes.
inline std::vector<std::string> fuzz_arguments(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  return args;
}

}  // namespace volmira
