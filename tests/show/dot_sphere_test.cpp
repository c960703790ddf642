/*
 * Checks a sphere of 1024 points, 16 rings of 64, that is built once and then projected and drawn
 * frame by frame. Each draw_dot_sphere call advances the zoom and spin accumulators, stores the
 * projected points in screen_x and screen_y, and paints a 2 by 2 green dot for the visible ones.
 * The tests read both the stored points and the canvas, and since state carries over between
 * calls, a frame's expected values hold only after the right number of draws.
 */
#include "show/dot_sphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "show/canvas.h"
#include "show/sine_tables.h"

namespace volmira {
namespace {

constexpr uint32_t green = 0x0000FF40;

struct DotSphereTest : ::testing::Test {
  DotSphereTest() : canvas(canvas_pixels, 0) { sphere.build_sphere(); }

  // draw_dot_sphere does not erase, so without this clearing the green counts would include
  // earlier frames.
  void draw_frame() {
    std::fill(canvas.begin(), canvas.end(), 0u);
    sphere.draw_dot_sphere(canvas.data());
  }

  std::vector<std::pair<int, int>> drawn_dots() const {
    std::vector<std::pair<int, int>> dots;
    for (int i = 64; i < 1024; ++i) {
      // Hidden points are stored as (0, 0). The same test drops points that truly land on row 0 or
      // column 0, which are not drawn either.
      if (sphere.screen_x[i] > 0 && sphere.screen_y[i] > 0) {
        dots.emplace_back(sphere.screen_x[i], sphere.screen_y[i]);
      }
    }
    return dots;
  }

  DotSphere sphere;
  std::vector<uint32_t> canvas;
};

TEST_F(DotSphereTest, RingsRunFromThePoleWithTruncatedRadii) {
  // The radius is 32 * sin(π * n / 16) cut to an integer: ring 1 gives 6.24, so 6. Ring 8 gives 31
  // and not 32 because the single-precision π is slightly too large and leaves the sine just below
  // 1.
  constexpr int radii[16] = {0, 6, 12, 17, 22, 26, 29, 31, 31, 31, 29, 26, 22, 17, 12, 6};
  for (int n = 0; n < 16; ++n) {
    for (int k = 0; k < 64; ++k) {
      const int i = 64 * n + k;
      EXPECT_NEAR(std::hypot(sphere.sphere_x[i], sphere.sphere_z[i]), radii[n], 1e-9) << i;
      EXPECT_EQ(sphere.sphere_y[i], sphere.sphere_y[64 * n]) << i;
    }
    // The 64 points go twice round the ring (to within single-precision π).
    EXPECT_NEAR(sphere.sphere_x[64 * n + 40], sphere.sphere_x[64 * n + 8], 1e-5);
    EXPECT_NEAR(sphere.sphere_z[64 * n + 40], sphere.sphere_z[64 * n + 8], 1e-5);
  }
  EXPECT_EQ(sphere.sphere_y[0], 32.0);
  // The rings start at the upper pole but stop one step before the lower one: 32 * cos(15π / 16)
  // is about -31.39.
  EXPECT_NEAR(sphere.sphere_y[1023], -31.39, 0.01);
  // Point 0 of ring 1 sits at v = 8: angle π/16.
  EXPECT_DOUBLE_EQ(sphere.sphere_x[64], std::cos(static_cast<double>(pi_f) * 8 / 128) * 6);
}

TEST_F(DotSphereTest, FirstFrameIsSmallNearTheCentre) {
  draw_frame();
  // The zoom sine has a period of 512, and 384 is three quarters of it. The scale is therefore
  // near its least, about 3.3 - 3 = 0.3.
  EXPECT_EQ(sphere.sphere_zoom_acc, 384.5f);
  EXPECT_EQ(sphere.sphere_spin_acc, 0.7f);
  const auto dots = drawn_dots();
  EXPECT_EQ(dots.size(), 630u);
  // Far fewer places than points, as each ring runs round twice and small coordinates are
  // truncated together.
  EXPECT_EQ(std::set(dots.begin(), dots.end()).size(), 133u);
  for (const auto& [column, row] : dots) {
    EXPECT_GE(column, 120);
    EXPECT_LE(column, 136);
    EXPECT_GE(row, 88);
    EXPECT_LE(row, 104);
  }
  // Fewer than 133 * 4 = 532, because neighbouring dots overlap.
  EXPECT_EQ(std::count(canvas.begin(), canvas.end(), green), 222);
}

TEST_F(DotSphereTest, FramesMatchAnIndependentModelAtTheCanvasEdges) {
  struct Frame {
    int frame, drawn, distinct, column_sum, row_sum, green_pixels;
  };
  // From a model of the same arithmetic. Frames 241 to 305 have points whose row
  // comes out 190, 191 or 0 and whose column comes out 254, 255 or 0.
  constexpr Frame frames[] = {
      {1, 630, 133, 80690, 60504, 222},   {241, 480, 238, 55394, 43672, 940},
      {244, 482, 241, 54928, 43124, 953}, {245, 480, 239, 54582, 43160, 937},
      {297, 398, 199, 40102, 39330, 796}, {300, 390, 195, 38570, 38228, 780},
      {305, 372, 186, 36436, 36622, 744}, {700, 270, 135, 40352, 30592, 539},
  };
  // The count carries on from one table row to the next, so the rows must be in ascending frame
  // order.
  int frame = 0;
  for (const Frame& f : frames) {
    while (frame < f.frame) {
      draw_frame();
      ++frame;
    }
    const auto dots = drawn_dots();
    int column_sum = 0, row_sum = 0;
    for (const auto& [column, row] : dots) {
      column_sum += column;
      row_sum += row;
      // A dot also covers the next column and row, so 254 and 190 are the last positions that fit
      // a 256 by 192 canvas.
      ASSERT_LE(column, 254);
      ASSERT_LE(row, 190);
    }
    EXPECT_EQ(static_cast<int>(dots.size()), f.drawn) << f.frame;
    EXPECT_EQ(std::set(dots.begin(), dots.end()).size(), static_cast<size_t>(f.distinct))
        << f.frame;
    EXPECT_EQ(column_sum, f.column_sum) << f.frame;
    EXPECT_EQ(row_sum, f.row_sum) << f.frame;
    EXPECT_EQ(std::count(canvas.begin(), canvas.end(), green), f.green_pixels) << f.frame;
  }
}

TEST_F(DotSphereTest, PoleRingIsNeverProjectedAndTheCanvasIsNotCleared) {
  // 77 is a marker in the pole ring's slots. It must survive the call, and no dot may appear at
  // (77, 77).
  std::fill_n(sphere.screen_x.begin(), 64, 77);
  std::fill_n(sphere.screen_y.begin(), 64, 77);
  canvas[0] = 0x123456;
  sphere.draw_dot_sphere(canvas.data());
  EXPECT_TRUE(std::all_of(sphere.screen_x.begin(), sphere.screen_x.begin() + 64,
                          [](int32_t v) { return v == 77; }));
  EXPECT_EQ(canvas[0], 0x123456u);
  EXPECT_EQ(canvas[77 * canvas_width + 77], 0u);
}

TEST_F(DotSphereTest, HiddenPointsAreStoredAtTheOrigin) {
  // The zoom moves by 0.5 a frame, so 1024 frames cover its full period of 512, including the
  // scales at which points leave the canvas.
  for (int frame = 0; frame < 1024; ++frame) {
    sphere.draw_dot_sphere(canvas.data());
    for (int i = 64; i < 1024; ++i) {
      const int column = sphere.screen_x[i];
      const int row = sphere.screen_y[i];
      ASSERT_TRUE((column == 0 && row == 0) ||
                  (column >= 0 && column <= 254 && row >= 0 && row <= 190))
          << column << ", " << row;
    }
  }
}

}  // namespace
}  // namespace volmira
