#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "assets/asset_lookup.h"
#include "assets/button_strip.h"
#include "assets/catalogue.h"
#include "assets/image_loader.h"
#include "tests/asset_regeneration.h"

namespace volmira {
namespace {

TEST(ImageAssets, RegenerateByteForByte) {
  expect_regenerates("make_skin", {skin_asset});
  expect_regenerates("make_buttons", {normal_strip_asset, pressed_strip_asset});
  expect_regenerates("make_texture", {texture_asset});
}

uint32_t strip_pixel(const AssetView& strip, int image, int dx, int dy) {
  const uint8_t* rgb = strip.data + strip_byte_offset(image, dx, dy);
  return static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

// Restoring a button from the normal strip must change no pixel of the skin, and the
// switch starts in stereo, the normal strip's image.
TEST(ImageAssets, SkinShowsTheNormalButtonsAtTheirPlaces) {
  struct Spot {
    int image;
    int x;
    int y;
  };
  PixelImage skin = load_indexed_image(skin_asset);
  pack_pixels(skin);
  const AssetView strip = find_asset(normal_strip_asset);
  for (const Spot& spot :
       {Spot{mode_image, 266, 145}, Spot{previous_image, 266, 163}, Spot{play_image, 266, 181},
        Spot{stop_image, 266, 199}, Spot{next_image, 266, 217}}) {
    for (int dy = 0; dy < button_size; ++dy) {
      for (int dx = 0; dx < button_size; ++dx) {
        ASSERT_EQ(skin.pixels[(spot.y + dy) * skin.width + spot.x + dx],
                  strip_pixel(strip, spot.image, dx, dy))
            << "image " << spot.image << " at " << dx << "," << dy;
      }
    }
  }
}

TEST(ImageAssets, EveryPressedImageDiffersFromItsNormalOne) {
  const AssetView normal = find_asset(normal_strip_asset);
  const AssetView pressed = find_asset(pressed_strip_asset);
  for (int image = 0; image < button_image_count; ++image) {
    int differing = 0;
    for (int dy = 0; dy < button_size; ++dy) {
      for (int dx = 0; dx < button_size; ++dx) {
        differing += strip_pixel(normal, image, dx, dy) != strip_pixel(pressed, image, dx, dy);
      }
    }
    EXPECT_GT(differing, 32) << "image " << image;
  }
}

// The rotozoomer repeats the texture endlessly: across its edges, as everywhere inside it,
// neighbouring texels are at most one shade apart, and only shades 0 to 7 are used.
TEST(ImageAssets, TextureTilesSeamlesslyInEightShades) {
  constexpr int size = 128;
  constexpr size_t data_offset = 90;
  const AssetView texture = find_asset(texture_asset);
  ASSERT_EQ(texture.size, 16476u);
  auto index = [&](int x, int y) {
    return static_cast<int>(texture.data[data_offset + (y % size) * size + x % size]);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      ASSERT_LT(index(x, y), 8) << x << "," << y;
      ASSERT_LE(std::abs(index(x, y) - index(x + 1, y)), 1) << x << "," << y;
      ASSERT_LE(std::abs(index(x, y) - index(x, y + 1)), 1) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace volmira
