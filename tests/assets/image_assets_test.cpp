#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/asset_lookup.h"
#include "assets/button_strip.h"
#include "assets/catalogue.h"
#include "assets/image_loader.h"
#include "tests/assets/asset_regeneration.h"

namespace volmira {
namespace {

TEST(ImageAssets, RegenerateByteForByte) {
  expect_regenerates("make_skin", {skin_asset});
  expect_regenerates("make_buttons", {normal_strip_asset, pressed_strip_asset});
  expect_regenerates("make_texture", {texture_asset});
}

TEST(ImageAssets, DesktopAndWindowsIconsRegenerateByteForByte) {
  expect_regenerates_files("make_icons", "assets/icons",
                           {"volmira-16.png", "volmira-32.png", "volmira-48.png", "volmira-64.png",
                            "volmira-128.png", "volmira-256.png", "volmira.ico"});
}

TEST(ImageAssets, StripImagesAreSixteenColumnsOfTripletsSideBySide) {
  for (int image = 0; image < button_image_count; ++image) {
    EXPECT_EQ(strip_byte_offset(image, 0, 0), 48u * image);
    EXPECT_EQ(strip_byte_offset(image, 0, 1), 48u * image + 240);
    EXPECT_EQ(strip_byte_offset(image, 15, 0), 48u * image + 45);
  }
  EXPECT_EQ(strip_byte_offset(mode_image, 15, 15) + 3, strip_bytes);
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

// The preview tool decodes every embedded image asset by its layout (under the sanitizers
// this also checks that it reads nothing past an asset) and writes one PNG for each.
TEST(ImageAssets, PreviewToolWritesAPictureOfEveryEmbeddedImageAsset) {
  namespace fs = std::filesystem;
  const fs::path out = fs::path(VOLMIRA_BINARY_DIR) / "previews";
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string command =
      std::string(VOLMIRA_BINARY_DIR) + "/volmira-previews " + out.string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  struct Preview {
    uint16_t id;
    const char* file;
  };
  for (const Preview& preview :
       {Preview{skin_asset, "skin.png"}, Preview{texture_asset, "texture.png"},
        Preview{texture_asset, "texture_tiled.png"},
        Preview{normal_strip_asset, "strip_normal.png"},
        Preview{pressed_strip_asset, "strip_pressed.png"},
        Preview{small_font_asset, "small_font.png"}, Preview{big_font_asset, "big_font.png"},
        Preview{ball_frames_asset, "ball_frames.png"},
        Preview{small_sprite_asset, "small_sprite.png"}}) {
    EXPECT_EQ(fs::exists(out / preview.file), !find_asset(preview.id).empty()) << preview.file;
  }
}

}  // namespace
}  // namespace volmira
