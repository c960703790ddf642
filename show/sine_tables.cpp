/*
 * Samples five sine curves at 256 points each, computing in double and storing float, so the
 * effects can look up positions and sizes by index.
 */
#include "show/sine_tables.h"

#include <cmath>

namespace volmira {

namespace {

template <typename Formula>
SineTable tabulate(Formula formula) {
  SineTable table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<float>(formula(static_cast<double>(i)));
  return table;
}

}  // namespace

SineTables SineTables::build() {
  const double pi = pi_f;
  SineTables t;
  t.ease_table = tabulate([pi](double i) { return std::sin(pi * i / 512) * 256; });
  // The peak of 168 leaves room for a 24-row letter above row 192.
  t.wave_table = tabulate([pi](double i) { return (std::sin(2 * pi * i / 256) + 1) * 84; });
  t.bar_wave = tabulate([pi](double i) { return (std::sin(2 * pi * i / 256) + 1) * 88; });
  t.bounce_table = tabulate([pi](double i) { return 128 - std::sin(pi * i / 256) * 128; });
  t.check_size_table = tabulate([pi](double i) { return std::sin(4 * pi * i / 256) * 8 + 16; });
  return t;
}

}  // namespace volmira
