#include "show/xor_rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "show/canvas.h"

namespace volmira {
namespace {

constexpr uint32_t red = 0xFF0000;
constexpr int image_pixels = 512 * 512;

struct XorRingsTest : ::testing::Test {
  XorRingsTest() : canvas(canvas_pixels, 0) {}

  // Numbers every pixel of one image by its element index and clears the other,
  // so that the canvas's top-left pixel names the window's top-left corner.
  struct Window {
    int top, left;
  };
  Window window_of(std::vector<uint32_t>& numbered, std::vector<uint32_t>& cleared) {
    std::iota(numbered.begin(), numbered.end(), 0u);
    std::fill(cleared.begin(), cleared.end(), 0u);
    XorRings copy = rings;
    copy.draw_xor_rings(canvas.data(), tables.wave_table);
    return {static_cast<int>(canvas[0] / 512), static_cast<int>(canvas[0] % 512)};
  }
  Window window_a() { return window_of(rings.rings_a, rings.rings_b); }
  Window window_b() { return window_of(rings.rings_b, rings.rings_a); }

  SineTables tables = SineTables::build();
  XorRings rings;
  std::vector<uint32_t> canvas;
};

// Every radius recomputes its angles' cosines and sines: the ring set as first written.
std::vector<uint32_t> reference_rings() {
  std::vector<uint32_t> image(image_pixels, 0);
  int r = 24;
  for (int ring = 0; ring < 12; ++ring) {
    for (int step = 0; step < 10; ++step, ++r) {
      for (int j = 0; j < 4096; ++j) {
        const double theta = 2 * static_cast<double>(pi_f) * j / 4096;
        image[static_cast<int>(256 + r * std::cos(theta)) * 512 +
              static_cast<int>(256 + r * std::sin(theta))] = red;
      }
    }
    r += 10;
  }
  return image;
}

TEST_F(XorRingsTest, RingsComputedFromSharedAnglesMatchPerRadiusAngles) {
  XorRings::draw_rings(rings.rings_a, red);
  EXPECT_EQ(rings.rings_a, reference_rings());
  EXPECT_EQ(std::count(rings.rings_a.begin(), rings.rings_a.end(), red), 106388);
}

TEST_F(XorRingsTest, RingsSpanRadii24To253AroundTheCentre) {
  XorRings::draw_rings(rings.rings_a, red);
  const auto at = [&](int row, int column) { return rings.rings_a[row * 512 + column]; };
  // Along row 256 to the left: ring g covers radii 24 + 20g to 33 + 20g.
  struct Case {
    int column;
    uint32_t value;
  };
  constexpr Case cases[] = {{256 - 23, 0}, {256 - 24, red}, {256 - 33, red},  {256 - 34, 0},
                            {256 - 43, 0}, {256 - 44, red}, {256 - 253, red}, {256 - 254, 0},
                            {256, 0},      {2, 0}};
  for (const Case& c : cases) EXPECT_EQ(at(256, c.column), c.value) << c.column;
  int first = 512, last = 0;
  for (int i = 0; i < image_pixels; ++i) {
    if (rings.rings_a[i] == 0) continue;
    first = std::min({first, i / 512, i % 512});
    last = std::max({last, i / 512, i % 512});
  }
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 509);
}

TEST_F(XorRingsTest, WindowsOfTheFirstThreeFrames) {
  struct Frame {
    Window a, b;
  };
  // Frame 1: indices 1, 73, 129, 241. Frame 2: rings_b_row_acc is 128.0, index 128,
  // and wave_table[128] + 80 is just below 164.
  constexpr Frame frames[] = {
      {{166, 221}, {161, 109}}, {{166, 222}, {163, 109}}, {{168, 222}, {163, 109}}};
  for (const Frame& f : frames) {
    const Window a = window_a();
    const Window b = window_b();
    EXPECT_EQ(a.top, f.a.top);
    EXPECT_EQ(a.left, f.a.left);
    EXPECT_EQ(b.top, f.b.top);
    EXPECT_EQ(b.left, f.b.left);
    rings.draw_xor_rings(canvas.data(), tables.wave_table);
  }
  EXPECT_EQ(rings.rings_b_row_acc, 127.5f);
  EXPECT_EQ(rings.rings_a_row_acc, static_cast<float>(static_cast<double>(0.9f) + 0.45));
}

TEST_F(XorRingsTest, NegativeAccumulatorsRoundUpAndWrapThroughTheLowByte) {
  struct Case {
    float before;  // rings_a_row_acc before the frame's + 0.45
    int top;
  };
  // −0.15 rounds up to 0: wave_table[0] + 80; −1.5 to −1: index 255.
  constexpr Case cases[] = {{-0.6f, 164}, {-1.95f, 161}, {-2.4f, 161}};
  for (const Case& c : cases) {
    rings.rings_a_row_acc = c.before;
    EXPECT_EQ(window_a().top, c.top) << c.before;
  }
}

TEST_F(XorRingsTest, CanvasIsRedWhereExactlyOneWindowHasARing) {
  XorRings::draw_rings(rings.rings_a, red);
  XorRings::draw_rings(rings.rings_b, red);
  // Counts of red pixels in the first two frames, from an independent model.
  for (int expected_red : {25665, 25540}) {
    rings.draw_xor_rings(canvas.data(), tables.wave_table);
    EXPECT_EQ(std::count(canvas.begin(), canvas.end(), red), expected_red);
    EXPECT_EQ(std::count(canvas.begin(), canvas.end(), 0u), canvas_pixels - expected_red);
  }
  // Frame 2's windows: A at (166, 222), B at (163, 109).
  for (int y = 0; y < canvas_height; y += 7) {
    for (int x = 0; x < canvas_width; x += 3) {
      const uint32_t a = rings.rings_a[(166 + y) * 512 + 222 + x];
      const uint32_t b = rings.rings_b[(163 + y) * 512 + 109 + x];
      ASSERT_EQ(canvas[y * canvas_width + x], a ^ b) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace volmira
