// Each effect and the scroller against a deliberately literal model written
// step by step from the effects' arithmetic, sharing nothing with the production
// code but the embedded assets: long runs, every canvas compared, from the
// initial state and from states far along (negative accumulators, large angles).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "assets/asset_lookup.h"
#include "assets/image_loader.h"
#include "show/checkerboard_ball.h"
#include "show/dot_sphere.h"
#include "show/raster_bars.h"
#include "show/rotozoomer.h"
#include "show/scroll_text.h"
#include "show/sine_scroller.h"
#include "show/sine_tables.h"
#include "show/xor_rings.h"
#include "tests/support/sanitizer_build.h"

namespace volmira {
namespace {

// Divides the frame counts below, and with them the expected numbers of bounces and wraps.
constexpr int run_divisor = address_sanitized ? 8 : 1;

namespace literal {

const double PI_F = pi_f;  // the single-precision π, widened

struct Tables {
  float ease_table[256], wave_table[256], bar_wave[256], bounce_table[256], check_size_table[256];
};

// Each formula is worked out in double and rounded to float once, when stored. Every drawing
// offset comes from these values, so rounding at another point could move a row.
Tables build_tables() {
  Tables t;
  for (int i = 0; i < 256; ++i) {
    t.ease_table[i] = static_cast<float>(std::sin(PI_F * i / 512) * 256);
    // Runs from 0 to 168, so a glyph of 24 rows placed at this height still ends on row 191.
    t.wave_table[i] = static_cast<float>((std::sin(2 * PI_F * i / 256) + 1) * 84);
    // Runs from 0 to 176, which leaves room for the 16 rows of a bar.
    t.bar_wave[i] = static_cast<float>((std::sin(2 * PI_F * i / 256) + 1) * 88);
    // Falls from 128 to about 0 and climbs back, which leaves room for the 64 rows of the ball.
    t.bounce_table[i] = static_cast<float>(128 - std::sin(PI_F * i / 256) * 128);
    // Runs twice between 8 and 24 over the 256 entries. It never reaches 0, which matters because
    // the board divides by it.
    t.check_size_table[i] = static_cast<float>(std::sin(4 * PI_F * i / 256) * 8 + 16);
  }
  return t;
}

// Each byte becomes eight pixels, highest bit first, so `out` needs room for eight times the
// asset's size.
void expand_bits(uint16_t asset, uint32_t one, uint32_t* out) {
  const AssetView bits = find_asset(asset);
  for (size_t byte = 0; byte < bits.size; ++byte) {
    for (int bit = 7; bit >= 0; --bit)
      out[8 * byte + (7 - bit)] = (bits.data[byte] >> bit) & 1 ? one : 0;
  }
}

struct RasterBars {
  uint32_t bar_template[4096];
  uint8_t bar_phase = 37;

  // Rows 0 to 7 climb from `start`. Row 8 then holds the peak, start + 8 * step, and row 15 is
  // back at start + step. The sums run over the whole 32-bit word, so a carry passes into the next
  // byte: from 0xE9 with a step of 0x10, row 2 reaches 0x109.
  void build_bar_template(uint32_t start, uint32_t step) {
    uint32_t v = start;
    for (int row = 0; row <= 7; ++row) {
      for (int c = 0; c < 256; ++c) bar_template[row * 256 + c] = v;
      v = v + step;
    }
    for (int row = 8; row <= 15; ++row) {
      for (int c = 0; c < 256; ++c) bar_template[row * 256 + c] = v;
      v = v - step;
    }
  }

  void draw(uint32_t* canvas, const Tables& t) {
    bar_phase = static_cast<uint8_t>(bar_phase + 1);
    // The bars are 8 table entries apart, so 32 of them span all 256. Later bars are painted over
    // earlier ones, which makes the order of k visible.
    for (int k = 0; k <= 31; ++k) {
      const int i = (bar_phase + 8 * k) % 256;
      const int y = static_cast<int>(t.bar_wave[i]);
      for (int n = 0; n < 4096; ++n) {
        // The bar's shade is taken off the whole word, borrows between the bytes included.
        // Handling each colour byte apart would give other pixels.
        canvas[y * 256 + n] = bar_template[n] - static_cast<uint32_t>(k) * 0x00100701u;
      }
    }
  }
};

struct CheckerboardBall {
  uint32_t stripes_a[8192], stripes_b[8192], ball_frames[32768];
  float check_shift_acc = 0.0f;
  uint8_t check_size_phase = 0;
  uint8_t ball_x = 92, ball_dir = 1, ball_speed = 1, ball_bounce_phase = 0;
  uint32_t random_state = 1;

  CheckerboardBall() {
    build_stripes(stripes_a, 0xF0);
    build_stripes(stripes_b, 0x0F);
    expand_bits(134, 0xFFF6FF00, ball_frames);
  }

  static void build_stripes(uint32_t* dest, uint8_t p) {
    // One running index fills the image: 32 rows of 8 repetitions, 8 bits and 4 pixels make 8192.
    int n = 0;
    for (int r = 0; r <= 31; ++r) {
      for (int repetition = 0; repetition < 8; ++repetition) {
        for (int b = 7; b >= 0; --b) {
          for (int q = 0; q < 4; ++q) dest[n++] = (p >> b) & 1 ? 0x000000FF : 0;
        }
      }
      // The lowest bit comes back in at the top, so the pattern returns to its start after 8 rows.
      p = static_cast<uint8_t>((p >> 1) | ((p & 1) << 7));
    }
  }

  // Called only when the ball bounces, so production and model stay in step only while they bounce
  // on the same frames.
  uint32_t draw_random() {
    random_state = random_state * 214013u + 2531011u;
    return (random_state >> 16) & 0x7FFF;
  }

  void draw_checkerboard(uint32_t* canvas, const Tables& t) {
    check_shift_acc = static_cast<float>(check_shift_acc + 0.5);
    // The mask turns the growing accumulator into a table index. On the first frame 0.5 rounds up
    // to 1, wave_table[1] is about 86.06, and 86 >> 1 = 43, masked with 31, selects stripe row 11.
    const int i = static_cast<int>(std::ceil(check_shift_acc)) & 0xFF;
    const int s = (static_cast<int>(t.wave_table[i]) >> 1) & 31;
    check_size_phase = static_cast<uint8_t>(check_size_phase + 2);
    const int n = static_cast<int>(t.check_size_table[check_size_phase]);
    for (int j = 0; j <= 95; ++j) {
      const uint32_t* from = (j / n) % 2 == 0 ? stripes_a : stripes_b;
      for (int c = 0; c < 256; ++c) canvas[(96 + j) * 256 + c] = from[s * 256 + c];
    }
    for (int j = 0; j <= 95; ++j) {
      // The upper half swaps the two images and counts upwards, so the colours change across the
      // centre line.
      const uint32_t* from = (j / n) % 2 == 0 ? stripes_b : stripes_a;
      for (int c = 0; c < 256; ++c) canvas[(95 - j) * 256 + c] = from[s * 256 + c];
    }
  }

  void draw_ball(uint32_t* canvas, const Tables& t) {
    ball_bounce_phase = static_cast<uint8_t>(ball_bounce_phase + 1);
    // The bound is tested on the position the last frame left, and a frame that bounces makes no
    // ordinary move. The ball can therefore be drawn up to 2 columns past a bound before it turns.
    if (ball_x > 187 || ball_x < 3) {
      // Bit 1 of the drawn value picks the speed: 41 has it clear and gives 1, 18467 has it set
      // and gives 2.
      ball_speed = draw_random() & 2 ? 2 : 1;
      if (ball_x > 187) {
        ball_x = static_cast<uint8_t>(187 - ball_speed);
        ball_dir = 0;
      } else {
        ball_x = static_cast<uint8_t>(3 + ball_speed);
        ball_dir = 1;
      }
    } else if (ball_dir == 1) {
      ball_x = static_cast<uint8_t>(ball_x + ball_speed);
    } else {
      ball_x = static_cast<uint8_t>(ball_x - ball_speed);
    }
    const int y = static_cast<int>(t.bounce_table[ball_bounce_phase]);
    // The picture changes every two columns. Seven pictures serve eight values, so 7 falls back to
    // 0 and the first picture is shown twice as long.
    int f = (ball_x >> 1) & 7;
    if (f == 7) f = 0;
    for (int r = 0; r <= 63; ++r) {
      for (int k = 0; k <= 63; ++k) {
        if (ball_frames[64 * r + k] == 0) {
          canvas[(y + r) * 256 + ball_x + k] = ball_frames[4096 * (1 + f) + 64 * r + k];
        }
      }
    }
  }
};

struct XorRings {
  std::vector<uint32_t> rings_a = std::vector<uint32_t>(512 * 512, 0);
  std::vector<uint32_t> rings_b = std::vector<uint32_t>(512 * 512, 0);
  float rings_a_row_acc = 0.0f, rings_a_col_acc = 73.0f;
  float rings_b_row_acc = 129.0f, rings_b_col_acc = 240.0f;
  int top_a = 0, left_a = 0, top_b = 0, left_b = 0;

  XorRings() {
    draw_rings(rings_a.data(), 0xFF0000);
    draw_rings(rings_b.data(), 0xFF0000);
  }

  // Twelve rings, each 10 radii thick with gaps of 10, from radius 24 up to 24 + 11 * 20 + 9 =
  // 253. Around the centre 256 that reaches from 3 to 509, inside the 512 by 512 image.
  static void draw_rings(uint32_t* image, uint32_t colour) {
    int r = 24;
    for (int ring = 0; ring < 12; ++ring) {
      for (int radius = 0; radius < 10; ++radius) {
        // The largest circle is about 1590 pixels round, so 4096 points leave no gaps in it.
        for (int j = 0; j <= 4095; ++j) {
          const double theta = 2 * PI_F * j / 4096;
          const int row = static_cast<int>(256 + r * std::cos(theta));
          const int column = static_cast<int>(256 + r * std::sin(theta));
          image[row * 512 + column] = colour;
        }
        r += 1;
      }
      r += 10;
    }
  }

  // The double step added to the float, the sum rounded back to float.
  static float step(float acc, double by) {
    return static_cast<float>(static_cast<double>(acc) + by);
  }
  // Works for negative accumulators too: -1.5 rounds up to -1, and the mask makes that 255.
  static int index_of(float acc) { return static_cast<int>(std::ceil(acc)) & 0xFF; }

  void draw(uint32_t* canvas, const Tables& t) {
    rings_a_row_acc = step(rings_a_row_acc, +0.45);
    rings_a_col_acc = step(rings_a_col_acc, -0.77);
    rings_b_row_acc = step(rings_b_row_acc, -0.5);
    rings_b_col_acc = step(rings_b_col_acc, +0.3);
    const int i1 = index_of(rings_a_row_acc), i2 = index_of(rings_a_col_acc);
    const int i3 = index_of(rings_b_row_acc), i4 = index_of(rings_b_col_acc);
    // The table value widened to double before the offset is added: with a float
    // sum wave_table[128] + 80 would round up to 164.
    top_a = static_cast<int>(static_cast<double>(t.wave_table[i1]) + 80.0);
    // The table gives at most 168, so the window starts no lower than row 248 and no further right
    // than column 224. Its last row, 439, and last column, 479, stay inside the image.
    left_a = static_cast<int>(static_cast<double>(t.wave_table[i2]) + 56.0);
    top_b = static_cast<int>(static_cast<double>(t.wave_table[i3]) + 80.0);
    left_b = static_cast<int>(static_cast<double>(t.wave_table[i4]) + 56.0);
    for (int y = 0; y <= 191; ++y) {
      for (int x = 0; x <= 255; ++x) {
        // Both images use the same colour, so pixels where two rings cross cancel to 0.
        canvas[y * 256 + x] =
            rings_b[(top_b + y) * 512 + left_b + x] ^ rings_a[(top_a + y) * 512 + left_a + x];
      }
    }
  }
};

struct DotSphere {
  double sphere_x[1024], sphere_y[1024], sphere_z[1024];
  int32_t screen_x[1024], screen_y[1024];
  float sphere_zoom_acc = 384.0f, sphere_spin_acc = 0.0f;

  DotSphere() {
    for (int n = 0; n <= 15; ++n) {
      const int t = 8 * n;
      for (int k = 0; k <= 63; ++k) {
        // Starts at 8 and not 0, and 64 steps of π / 16 go twice round the ring.
        const int v = 8 * (k + 1);
        const int i = 64 * n + k;
        // The radius is truncated before it multiplies the cosine and sine, so the points lie on
        // circles of whole-number radius.
        const int r = static_cast<int>(32 * std::sin(2 * PI_F * t / 256));
        sphere_x[i] = std::cos(PI_F * v / 128) * r;
        sphere_y[i] = 32 * std::cos(PI_F * t / 128);
        sphere_z[i] = std::sin(PI_F * v / 128) * r;
      }
    }
  }

  void draw(uint32_t* canvas) {
    sphere_zoom_acc = static_cast<float>(sphere_zoom_acc + 0.5);
    sphere_spin_acc = static_cast<float>(sphere_spin_acc + 0.7);
    // The scale swings between about 0.3 and 6.3. At the top a radius of 32 becomes about 200, far
    // beyond the canvas, which is why the points are clipped below.
    const float S = static_cast<float>(3 * std::sin(2 * PI_F * sphere_zoom_acc / 512) + 3.3);
    const double beta = PI_F * sphere_spin_acc / 512;
    // The angles are rounded to float here and widened again for the sines and cosines. Keeping
    // them in double would change the last digits and, after truncation, some pixels.
    const float aY = static_cast<float>(3 * std::cos(beta));
    const float aX = static_cast<float>(4 * std::sin(beta));
    const float aZ = static_cast<float>(-5 * std::sin(beta));
    const double cos_aY = std::cos(static_cast<double>(aY)),
                 sin_aY = std::sin(static_cast<double>(aY));
    const double cos_aX = std::cos(static_cast<double>(aX)),
                 sin_aX = std::sin(static_cast<double>(aX));
    const double cos_aZ = std::cos(static_cast<double>(aZ)),
                 sin_aZ = std::sin(static_cast<double>(aZ));
    for (int i = 64; i <= 1023; ++i) {
      // Coordinates are truncated toward zero after the scaling and after each of the three
      // rotations. Merging the rotations into one matrix would lose these steps and move dots.
      const int x = static_cast<int>(S * sphere_x[i]);
      const int y = static_cast<int>(S * sphere_y[i]);
      const int z = static_cast<int>(S * sphere_z[i]);
      const int x1 = static_cast<int>(x * cos_aY + z * sin_aY);
      const int z1 = static_cast<int>(z * cos_aY - x * sin_aY);
      const int y2 = static_cast<int>(y * cos_aX - z1 * sin_aX);
      const int z2 = static_cast<int>(y * sin_aX + z1 * cos_aX);
      const int x3 = static_cast<int>(x1 * cos_aZ - y2 * sin_aZ);
      const int y3 = static_cast<int>(x1 * sin_aZ + y2 * cos_aZ);
      const int column = x3 + 128;
      const int row = y3 + 96;
      // A negative z2 puts the point on the far side. The limits 254 and 190 leave room for the
      // second column and row of the dot.
      if (z2 < 0 || column < 0 || column > 254 || row < 0 || row > 190) {
        screen_x[i] = 0;
        screen_y[i] = 0;
      } else {
        screen_x[i] = column;
        screen_y[i] = row;
      }
    }
    for (int i = 64; i <= 1023; ++i) {
      // The stored origin serves as the mark for hidden. Points really on row 0 or column 0 are
      // skipped with it.
      if (screen_y[i] > 0 && screen_x[i] > 0) {
        const int column = screen_x[i], row = screen_y[i];
        canvas[row * 256 + column] = 0x0000FF40;
        canvas[row * 256 + column + 1] = 0x0000FF40;
        canvas[(row + 1) * 256 + column] = 0x0000FF40;
        canvas[(row + 1) * 256 + column + 1] = 0x0000FF40;
      }
    }
  }
};

struct Rotozoomer {
  std::vector<uint32_t> texture;
  float roto_angle_acc = 0.0f;
  int32_t roto_scroll = 0;
  double roto_zoom = 0.0, roto_zoom_step = 0.01;
  int64_t out_of_range = 0;  // coordinates one wrap did not bring back

  Rotozoomer() {
    PixelImage image = load_indexed_image(142);
    pack_pixels(image);
    texture = image.pixels;
  }

  // Coordinates are 16.16 fixed point in a 128-texel square, so 0x800000 is 128 texels. A single
  // correction is enough while a step is shorter than the texture, and zooms near 3.1 give steps
  // of only about 3 texels. The counter records a coordinate for which it was not enough.
  int32_t wrap(int32_t c) {
    if (c >= 0x800000) {
      c -= 0x800000;
    } else if (c < 0) {
      c += 0x800000;
    }
    if (c < 0 || c >= 0x800000) ++out_of_range;
    return c;
  }

  void rotozoom(uint32_t* dest, int32_t start_u, int32_t start_v, int32_t angle, double zoom) {
    // An angle of 256 is one full turn.
    const double theta = angle * 0.02454369260616;
    const int32_t du = static_cast<int32_t>(std::cos(theta) * zoom * 65536);
    const int32_t dv = static_cast<int32_t>(std::sin(theta) * zoom * 65536);
    // A start of 128 gives exactly 0x800000, one past the last texel, and has to wrap to 0 before
    // the first read.
    int32_t u_row = wrap(start_u * 65536), v_row = wrap(start_v * 65536);
    for (int y = 0; y <= 191; ++y) {
      int32_t u = u_row, v = v_row;
      for (int x = 0; x <= 255; ++x) {
        dest[y * 256 + x] = texture[128 * (v >> 16) + (u >> 16)];
        u = wrap(u + du);
        v = wrap(v + dv);
      }
      // The row step is the column step turned by a right angle, (-dv, du), which keeps the
      // picture square as it rotates.
      u_row = wrap(u_row - dv);
      v_row = wrap(v_row + du);
    }
  }

  void draw(uint32_t* canvas) {
    roto_angle_acc = static_cast<float>(roto_angle_acc + 1.0);
    // The angle swings between about -360 and 360 and repeats every 2048 frames.
    const int32_t angle = static_cast<int32_t>(360 * std::sin(PI_F * roto_angle_acc / 1024));
    rotozoom(canvas, roto_scroll, roto_scroll, angle, roto_zoom);
    // Zoom and scroll advance after the drawing, unlike the angle. The first frame is thus drawn
    // with zoom 0, where both steps are 0 and a single texel fills the canvas.
    roto_zoom = roto_zoom_step + roto_zoom;
    roto_scroll += 1;
    // 0 occurs only on the first frame; after that the scroll runs from 1 to 128, and 128 wraps to
    // the same texel as 0.
    if (roto_scroll > 128) roto_scroll = 1;
    if (roto_zoom > 3.1) {
      roto_zoom_step = -0.01;
    } else if (roto_zoom < 0.02) {
      roto_zoom_step = +0.01;
    }
  }
};

struct SineScroller {
  struct Slot {
    uint8_t character;
    int8_t phase_step;
    const uint32_t* glyph;
  };
  // 64 glyphs of 24 by 24 pixels, 576 each, for the characters 32 to 95.
  uint32_t big_font[36864];
  // The visible strip, columns 8 to 247, is ten glyphs wide. The eleventh slot is needed because
  // the glyphs at both ends are usually cut.
  Slot scroll_slots[11];
  int8_t scroll_offset = 24;
  uint8_t scroll_wave_phase = 0;
  int32_t scroll_text_pos = 0;

  SineScroller() {
    expand_bits(135, 0xFFFFFFFF, big_font);
    for (Slot& slot : scroll_slots) slot = {32, 0, big_font};
  }

  void draw(uint32_t* canvas, const Tables& t) {
    scroll_wave_phase = static_cast<uint8_t>(scroll_wave_phase + 1);
    // The offset runs from 24 down to 0 and is then reset, so each character takes 25 frames.
    scroll_offset = static_cast<int8_t>(scroll_offset - 1);
    if (scroll_offset < 0) {
      scroll_offset = 24;
      // Must happen before the slots shift. Slot 0's step leaves with it, and adding it to the
      // phase keeps every remaining character at its place on the wave.
      scroll_wave_phase = static_cast<uint8_t>(scroll_wave_phase + scroll_slots[0].phase_step);
      for (int k = 1; k <= 10; ++k) scroll_slots[k - 1] = scroll_slots[k];
      // The position moves before the text is read, so the first shift takes index 1. Index 0 is
      // read only after a wrap.
      scroll_text_pos += 1;
      if (scroll_text[scroll_text_pos] == 0) scroll_text_pos = 0;
      if (scroll_text[scroll_text_pos] == '%') {
        // '%' and the character after it set the wave step: '1' gives 49 - 49 = 0, '3' gives 49 -
        // 51 = -2. The position then skips both, to the character to show. Without a '%' slot 10
        // keeps its step, so a step lasts until the next one.
        scroll_slots[10].phase_step = static_cast<int8_t>(49 - scroll_text[scroll_text_pos + 1]);
        scroll_text_pos += 2;
      }
      const auto c = static_cast<uint8_t>(scroll_text[scroll_text_pos]);
      scroll_slots[10].character = c;
      scroll_slots[10].glyph = big_font + 576 * (c - 32);
    }
    const int s = scroll_offset;
    uint8_t d = static_cast<uint8_t>(scroll_wave_phase + scroll_slots[0].phase_step);
    for (int k = 0; k <= 10; ++k) {
      // Added up before the test for a space, so a blank still moves the wave along for the
      // characters after it.
      if (k >= 1) d = static_cast<uint8_t>(d + scroll_slots[k].phase_step);
      const int y = static_cast<int>(t.wave_table[d]);
      if (scroll_slots[k].character == ' ') continue;
      int first_glyph_column, last_glyph_column, first_canvas_column;
      if (k == 0) {
        // Slot 0 shows only its last s columns, from canvas column 8. At s = 24 that is the whole
        // glyph and at s = 0 nothing.
        first_glyph_column = 24 - s, last_glyph_column = 23, first_canvas_column = 8;
      } else if (k <= 9) {
        first_glyph_column = 0, last_glyph_column = 23, first_canvas_column = 24 * k - 16 + s;
      } else {
        // Slot 10 shows the columns slot 0 has given up: none at s = 24, the whole glyph at s = 0.
        // Its last column is 247 whatever s is.
        first_glyph_column = 0, last_glyph_column = 23 - s, first_canvas_column = 224 + s;
      }
      for (int r = 0; r < 24; ++r) {
        for (int g = first_glyph_column; g <= last_glyph_column; ++g) {
          const uint32_t pixel = scroll_slots[k].glyph[24 * r + g];
          if (pixel != 0)
            canvas[(y + r) * 256 + first_canvas_column + (g - first_glyph_column)] = pixel;
        }
      }
    }
  }
};

}  // namespace literal

struct Canvases {
  std::vector<uint32_t> production = std::vector<uint32_t>(256 * 192, 0);
  std::vector<uint32_t> model = std::vector<uint32_t>(256 * 192, 0);

  void clear() {
    std::fill(production.begin(), production.end(), 0u);
    std::fill(model.begin(), model.end(), 0u);
  }
  // The first pixel where the two differ, or −1.
  int first_difference() const {
    // Equal canvases are the usual case and end here; the pixel search runs only to locate a
    // difference.
    if (std::memcmp(production.data(), model.data(), production.size() * 4) == 0) return -1;
    for (size_t p = 0; p < production.size(); ++p) {
      if (production[p] != model[p]) return static_cast<int>(p);
    }
    return -1;
  }
};

// Draws `frames` frames with both, comparing the canvases after each; stops at the
// first frame that differs.
void expect_same_frames(Canvases& canvases, int frames, const std::function<void()>& draw_both,
                        const char* what) {
  for (int frame = 1; frame <= frames; ++frame) {
    draw_both();
    const int p = canvases.first_difference();
    // The streamed values are evaluated only on failure, so a p of -1 never indexes the canvases.
    // The ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(p, -1) << what << ": frame " << frame << " differs first at column " << p % 256
                     << ", row " << p / 256 << ": " << std::hex << canvases.production[p]
                     << " against " << canvases.model[p];
  }
}

struct EffectsReferenceTest : ::testing::Test {
  EffectsReferenceTest() : tables(SineTables::build()), model_tables(literal::build_tables()) {}

  SineTables tables;
  literal::Tables model_tables;
  Canvases canvases;
};

// Exact equality is intended, with no tolerance. Each side of the later tests draws from its own
// tables, so a difference here would show up there as moved pixels.
TEST_F(EffectsReferenceTest, SineTablesAreTheLiteralFormulas) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(tables.ease_table[i], model_tables.ease_table[i]) << i;
    EXPECT_EQ(tables.wave_table[i], model_tables.wave_table[i]) << i;
    EXPECT_EQ(tables.bar_wave[i], model_tables.bar_wave[i]) << i;
    EXPECT_EQ(tables.bounce_table[i], model_tables.bounce_table[i]) << i;
    EXPECT_EQ(tables.check_size_table[i], model_tables.check_size_table[i]) << i;
  }
}

TEST_F(EffectsReferenceTest, RasterBarsOverTheirOwnTrails) {
  RasterBars bars;
  bars.build_bar_template(0xFF08E958, 0x00101014);
  literal::RasterBars model;
  model.build_bar_template(0xFF08E958, 0x00101014);
  // Rows no bar covers keep what was there: start from a patterned canvas.
  for (size_t p = 0; p < canvases.production.size(); ++p) {
    // The multiplier is odd, so each pixel gets a different value and a misplaced or overwritten
    // row cannot pass unnoticed.
    canvases.production[p] = canvases.model[p] = static_cast<uint32_t>(p * 2654435761u);
  }
  expect_same_frames(
      canvases, 3000 / run_divisor,
      [&] {
        bars.draw_raster_bars(canvases.production.data(), tables.bar_wave);
        model.draw(canvases.model.data(), model_tables);
      },
      "raster bars");
}

TEST_F(EffectsReferenceTest, CheckerboardAndBallOverManyBounces) {
  CheckerboardBall production;
  // The production effect needs its stripes and ball images prepared before it draws; the model
  // does this in its constructor.
  CheckerboardBall::build_stripes(production.stripes_a, 0xF0);
  CheckerboardBall::build_stripes(production.stripes_b, 0x0F);
  production.load_ball_frames();
  literal::CheckerboardBall model;
  int bounces = 0;
  uint8_t last_dir = model.ball_dir;
  expect_same_frames(
      canvases, 12000 / run_divisor,
      [&] {
        production.draw_checkerboard(canvases.production.data(), tables);
        production.draw_ball(canvases.production.data(), tables.bounce_table);
        model.draw_checkerboard(canvases.model.data(), model_tables);
        model.draw_ball(canvases.model.data(), model_tables);
        // Counted on the model alone, to prove that the run really covers bounces. A crossing
        // takes at most about 185 frames, so 12000 frames give more than 50.
        bounces += model.ball_dir != last_dir;
        last_dir = model.ball_dir;
      },
      "checkerboard");
  EXPECT_GT(bounces, 50 / run_divisor);
  // Far along: the slide accumulator large, the ball at a bound.
  production.check_shift_acc = model.check_shift_acc = 123456.5f;
  // 189 is the furthest right the ball gets, so the next frame turns it. The random states need no
  // reset, as both sides have drawn equally often.
  production.ball_x = model.ball_x = 189;
  production.ball_dir = model.ball_dir = 1;
  expect_same_frames(
      canvases, 600 / run_divisor,
      [&] {
        production.draw_checkerboard(canvases.production.data(), tables);
        production.draw_ball(canvases.production.data(), tables.bounce_table);
        model.draw_checkerboard(canvases.model.data(), model_tables);
        model.draw_ball(canvases.model.data(), model_tables);
      },
      "checkerboard far along");
}

TEST_F(EffectsReferenceTest, XorRingsWithAccumulatorsGoingNegative) {
  XorRings production;
  XorRings::draw_rings(production.rings_a, XorRings::ring_colour);
  XorRings::draw_rings(production.rings_b, XorRings::ring_colour);
  literal::XorRings model;
  // Compared before any drawing, so a fault in the ring images is told apart from one in the
  // moving windows.
  ASSERT_EQ(production.rings_a, model.rings_a);
  const auto draw_both = [&] {
    production.draw_xor_rings(canvases.production.data(), tables.wave_table);
    model.draw(canvases.model.data(), model_tables);
  };
  // Single frames, so that the model's offsets can be checked against known numbers. For top_a,
  // 0.45 rounds up to index 1, and 86.06 + 80 truncates to 166.
  expect_same_frames(canvases, 1, draw_both, "xor rings");
  EXPECT_EQ(model.top_a, 166);
  EXPECT_EQ(model.left_a, 221);
  EXPECT_EQ(model.top_b, 161);
  EXPECT_EQ(model.left_b, 109);
  expect_same_frames(canvases, 1, draw_both, "xor rings");
  EXPECT_EQ(model.top_b, 163);  // wave_table[128] + 80, just below 164
  expect_same_frames(canvases, 6000 / run_divisor, draw_both, "xor rings");
  // Confirms that the run reached negative indices. Even the shortened run takes this accumulator
  // to about 73 - 752 * 0.77 = -506.
  EXPECT_LT(model.rings_a_col_acc, -100.0f);
  EXPECT_LT(model.rings_b_row_acc, -100.0f);
  // Far along, where a float holds the accumulators to a few hundredths.
  production.rings_a_row_acc = model.rings_a_row_acc = 98765.4f;
  production.rings_a_col_acc = model.rings_a_col_acc = -87654.3f;
  production.rings_b_row_acc = model.rings_b_row_acc = -45678.9f;
  production.rings_b_col_acc = model.rings_b_col_acc = 34567.8f;
  expect_same_frames(canvases, 600 / run_divisor, draw_both, "xor rings far along");
}

TEST_F(EffectsReferenceTest, DotSphereThroughManyZoomAndSpinPeriods) {
  DotSphere production;
  production.build_sphere();
  literal::DotSphere model;
  const auto draw_both = [&] {
    // The sphere does not erase the last frame, and dots piling up could hide a missing one.
    canvases.clear();
    production.draw_dot_sphere(canvases.production.data());
    model.draw(canvases.model.data());
  };
  // 12000 frames move the zoom by 6000, nearly 12 of its periods, and the spin by about 8400, just
  // over 8 of its own.
  expect_same_frames(canvases, 12000 / run_divisor, draw_both, "dot sphere");
  production.sphere_zoom_acc = model.sphere_zoom_acc = 60000.25f;
  production.sphere_spin_acc = model.sphere_spin_acc = 84000.7f;
  expect_same_frames(canvases, 1200 / run_divisor, draw_both, "dot sphere far along");
}

TEST_F(EffectsReferenceTest, RotozoomerThroughItsTurnsOfAngleAndZoom) {
  Rotozoomer production;
  production.load_texture();
  literal::Rotozoomer model;
  const auto draw_both = [&] {
    production.draw_rotozoomer(canvases.production.data());
    model.draw(canvases.model.data());
  };
  // Two swings of the angle, seven turns of the zoom.
  expect_same_frames(canvases, 4400 / run_divisor, draw_both, "rotozoomer");
  // Still below 2^24, so a float holds each step of 1.0 exactly. Zoom and scroll carry on from the
  // first run.
  production.roto_angle_acc = model.roto_angle_acc = 1234567.0f;
  expect_same_frames(canvases, 800 / run_divisor, draw_both, "rotozoomer far along");
  EXPECT_EQ(model.out_of_range, 0);
}

TEST_F(EffectsReferenceTest, ScrollerThroughTwoPassesOfTheText) {
  SineScroller production;
  production.load_big_font();
  production.init_scroll_slots();
  literal::SineScroller model;
  // 1038 character steps for one pass of the text, 25 frames each.
  constexpr int pass_frames = 1038 * 25;
  const int frames = (2 * pass_frames + 2000) / run_divisor;
  // Every frame near the start and where the text wraps, every seventh elsewhere;
  // the canvases are cleared only before a compared frame.
  const auto compared = [](int frame) {
    return frame <= 3000 || std::abs(frame - pass_frames) <= 1500 ||
           std::abs(frame - 2 * pass_frames) <= 1500 || frame % 7 == 0;
  };
  int wraps = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    const bool compare = compared(frame);
    // The scroller writes only lit glyph pixels, so skipped frames leave marks behind. Clearing
    // here makes a compared canvas hold that one frame.
    if (compare) canvases.clear();
    // Taken before drawing, as the position falls only when the text starts again.
    const int32_t text_pos = model.scroll_text_pos;
    production.draw_scroller(canvases.production.data(), tables.wave_table);
    model.draw(canvases.model.data(), model_tables);
    wraps += model.scroll_text_pos < text_pos;
    if (!compare) continue;
    const int p = canvases.first_difference();
    ASSERT_EQ(p, -1) << "scroller: frame " << frame << " differs first at column " << p % 256
                     << ", row " << p / 256;
  }
  // The shortened run has 6737 frames, less than one pass of 25950, so it must see no wrap: 2 / 8
  // is 0.
  EXPECT_EQ(wraps, 2 / run_divisor);
}

}  // namespace
}  // namespace volmira
