#pragma once

#include <cstdint>

namespace volmira {

// What a left-button press at a skin pixel does.
enum class Hit { prev, play, stop, next, mode, drag, close_and_drag, minimize_and_drag };

struct HitCase {
  int32_t x;
  int32_t y;
  Hit hit;
};

// Every hit area's first and last column and row, with the pixels just beyond.
inline constexpr HitCase hit_cases[] = {
    {267, 170, Hit::prev},
    {266, 170, Hit::drag},
    {281, 170, Hit::prev},
    {282, 170, Hit::drag},
    {270, 164, Hit::drag},
    {270, 165, Hit::prev},
    {270, 177, Hit::prev},
    {270, 178, Hit::drag},
    {270, 182, Hit::drag},
    {270, 183, Hit::play},
    {270, 195, Hit::play},
    {270, 196, Hit::drag},
    {270, 201, Hit::stop},
    {270, 213, Hit::stop},
    {270, 214, Hit::drag},
    {270, 217, Hit::drag},
    {270, 218, Hit::next},
    {270, 231, Hit::next},
    {270, 232, Hit::drag},
    {270, 144, Hit::drag},
    {267, 145, Hit::mode},
    {281, 160, Hit::mode},
    {270, 161, Hit::drag},
    {266, 150, Hit::drag},
    {268, 37, Hit::close_and_drag},
    {281, 52, Hit::close_and_drag},
    {267, 40, Hit::drag},
    {282, 40, Hit::drag},
    {270, 36, Hit::drag},
    {270, 53, Hit::drag},
    {270, 54, Hit::drag},
    {268, 55, Hit::minimize_and_drag},
    {281, 70, Hit::minimize_and_drag},
    {270, 71, Hit::drag},
    {100, 100, Hit::drag},
};

}  // namespace volmira
