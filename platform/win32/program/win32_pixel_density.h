#pragma once

#include <cstdint>

namespace volmira {

// The whole scale for a density of `dpi` pixels per inch: the one nearest dpi / 96,
// halves up, at least 1. The disk's pixels stay crisp blocks of one size: at 150 %
// (144) and 175 % (168) it shows 2 × 2 blocks, as large as asked or a third larger,
// where 1 × would leave it a third smaller or less and 1.5 × would blur it or mix
// blocks of two widths; at 125 % (120) 1 × is the nearer.
int32_t scale_for_density(uint32_t dpi);

// The scale the primary monitor's pixel density asks for, from 1 to `max_scale`.
// The process must be aware of the density (its manifest says so), or the system
// answers 96 and stretches the window.
int32_t primary_monitor_scale(int32_t max_scale);

}  // namespace volmira
