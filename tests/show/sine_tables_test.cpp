/*
 * Checks single entries of the built sine tables, both as floats and as the integers that
 * truncation makes of them.
 */
#include "show/sine_tables.h"

#include <gtest/gtest.h>

namespace volmira {
namespace {

TEST(SineTables, ZeroCrossingsCarryTheErrorOfSinglePrecisionPi) {
  const SineTables t = SineTables::build();
  // The entry falls just short of 84, so the cast below gives 83.
  EXPECT_FLOAT_EQ(t.wave_table[128], 83.99999237f);
  EXPECT_EQ(static_cast<int>(t.wave_table[128]), 83);
  EXPECT_LT(t.bounce_table[128], 1e-12f);
  EXPECT_EQ(static_cast<int>(t.bounce_table[128]), 0);
  EXPECT_EQ(static_cast<int>(t.bar_wave[64]), 176);
  EXPECT_EQ(static_cast<int>(t.ease_table[242]), 255);
  EXPECT_EQ(static_cast<int>(t.ease_table[241]), 254);
  EXPECT_EQ(static_cast<int>(t.check_size_table[96]), 8);
}

}  // namespace
}  // namespace volmira
