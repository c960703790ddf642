#pragma once

#include <cstddef>
#include <cstdint>

namespace volmira {

// The layout of a tune: magic "KVR!", frame count N and loop frame (16-bit,
// little-endian), title and credit line each ending in a 0 byte, then 14
// register planes of N bytes.
constexpr size_t tune_header_bytes = 8;
constexpr size_t tune_register_planes = 14;

// Why `size` bytes at `data` are not a well-formed tune, or null when they are.
// The player itself never checks: this is for tools and tests.
const char* tune_format_problem(const uint8_t* data, size_t size);

}  // namespace volmira
