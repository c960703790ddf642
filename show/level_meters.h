#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace volmira {

// Draws the bars of channels A, B and C in the canvas's bottom right corner from
// the chip's amplitude registers 8 to 10 (each read once, as one atomic byte).
// Writes nothing outside canvas rows 176 to 191 and columns 232 to 255.
void draw_level_meters(uint32_t* canvas, const std::atomic<uint8_t>* registers);

// The three channels' levels as the meters show them, 0 to 15.
using MeterLevels = std::array<uint8_t, 3>;
// Reads the levels from the amplitude registers, each once.
MeterLevels read_meter_levels(const std::atomic<uint8_t>* registers);
// Draws the bars of the levels read.
void paint_level_meters(uint32_t* canvas, const MeterLevels& levels);

}  // namespace volmira
