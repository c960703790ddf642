#include "tools/files/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace volmira {
namespace {

uint32_t read16(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes.at(at) | uint32_t{bytes.at(at + 1)} << 8;
}

uint32_t read32(const std::vector<uint8_t>& bytes, size_t at) {
  return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

// A square whose every pixel differs: its row and column in the low bytes.
IconImage numbered_image(int size) {
  IconImage image{size, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) image.pixels.push_back(static_cast<uint32_t>(y << 8 | x));
  }
  return image;
}

struct Entry {
  int side;
  uint32_t length;
  uint32_t offset;
};

Entry entry(const std::vector<uint8_t>& icon, size_t index) {
  const size_t at = 6 + 16 * index;
  EXPECT_EQ(icon.at(at + 2), 0) << "no palette";
  EXPECT_EQ(read16(icon, at + 4), 1u) << "planes";
  EXPECT_EQ(read16(icon, at + 6), 32u) << "bits per pixel";
  return {icon.at(at), read32(icon, at + 8), read32(icon, at + 12)};
}

// The directory names each image by its side (256 as 0) and places them one after
// the other, the last ending the file.
TEST(IconFile, TheDirectoryPlacesEveryImageInTurn) {
  const std::vector<uint8_t> icon = encode_icon(
      {numbered_image(16), numbered_image(24), numbered_image(48), numbered_image(256)});
  ASSERT_GE(icon.size(), 6u + 4 * 16);
  EXPECT_EQ(read16(icon, 0), 0u);
  EXPECT_EQ(read16(icon, 2), 1u) << "an icon";
  ASSERT_EQ(read16(icon, 4), 4u);
  const int sides[] = {16, 24, 48, 0};
  uint32_t next = 6 + 4 * 16;
  for (size_t i = 0; i < 4; ++i) {
    const Entry e = entry(icon, i);
    EXPECT_EQ(e.side, sides[i]) << i;
    EXPECT_EQ(icon.at(6 + 16 * i + 1), sides[i]) << "height " << i;
    EXPECT_EQ(e.offset, next) << i;
    next += e.length;
  }
  EXPECT_EQ(next, icon.size());
}

// Up to 48 pixels, a bitmap of twice the height, opaque pixels bottom row first, and
// a clear mask with rows of whole 32-bit words; above, a PNG.
TEST(IconFile, SmallImagesAreOpaqueBitmapsBottomFirstAndLargeOnesPng) {
  const std::vector<uint8_t> icon = encode_icon({numbered_image(24), numbered_image(256)});
  const Entry small = entry(icon, 0);
  const size_t header = small.offset;
  EXPECT_EQ(read32(icon, header), 40u);
  EXPECT_EQ(read32(icon, header + 4), 24u);
  EXPECT_EQ(read32(icon, header + 8), 48u);
  EXPECT_EQ(read16(icon, header + 14), 32u);
  const size_t pixels = header + 40;
  EXPECT_EQ(read32(icon, pixels), 0xFF000000u | 23u << 8) << "the bottom row, column 0";
  EXPECT_EQ(read32(icon, pixels + 4 * (24 * 23 + 5)), 0xFF000005u) << "the top row, column 5";
  const size_t mask = pixels + 24 * 24 * 4;
  EXPECT_EQ(small.length, 40 + 24 * 24 * 4 + 24 * 4u) << "each mask row one word";
  for (size_t at = mask; at < small.offset + small.length; ++at) EXPECT_EQ(icon[at], 0) << at;

  const Entry large = entry(icon, 1);
  const uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(large.length, sizeof png_signature);
  for (size_t i = 0; i < sizeof png_signature; ++i) {
    EXPECT_EQ(icon[large.offset + i], png_signature[i]) << i;
  }
}

}  // namespace
}  // namespace volmira
