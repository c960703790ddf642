#include "assets/image_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "assets/catalogue.h"

namespace volmira {
namespace {

using PaletteEntry = std::array<uint8_t, 4>;  // blue, green, red, reserved as stored

constexpr uint8_t unread_header_byte = 0xEE;  // fills every header byte the loader must not read

void put_u32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// An indexed image exactly as long as its last stored row, so that AddressSanitizer
// reports any read past it. Bytes between the palette and the pixel data hold index
// `gap_index`; row filler bytes hold index `filler_index`.
struct SyntheticImage {
  int32_t width = 1;
  int32_t height = 1;
  std::vector<PaletteEntry> palette;
  std::vector<std::vector<uint8_t>> stored_rows;
  uint32_t data_offset = 0;  // 0: right after the palette
  uint8_t filler_index = 0;
  uint8_t gap_index = 0;

  std::vector<uint8_t> bytes() const {
    const uint32_t palette_end = 54 + 4 * static_cast<uint32_t>(palette.size());
    const uint32_t offset = data_offset == 0 ? palette_end : data_offset;
    const uint32_t stride = static_cast<uint32_t>(indexed_image_stride(width));
    std::vector<uint8_t> out(offset + stride * height, gap_index);
    std::fill(out.begin(), out.begin() + 54, unread_header_byte);
    put_u32(out, 10, offset);
    put_u32(out, 18, static_cast<uint32_t>(width));
    put_u32(out, 22, static_cast<uint32_t>(height));
    for (size_t k = 0; k < palette.size(); ++k) {
      std::copy(palette[k].begin(), palette[k].end(), out.begin() + 54 + 4 * k);
    }
    for (int32_t y = 0; y < height; ++y) {
      const size_t row = offset + y * stride;
      std::fill(out.begin() + row, out.begin() + row + stride, filler_index);
      std::copy(stored_rows[y].begin(), stored_rows[y].end(), out.begin() + row);
    }
    return out;
  }
};

PixelImage decode(const std::vector<uint8_t>& bytes) {
  return decode_indexed_image({bytes.data(), bytes.size()});
}

// Nine entries as in the texture; entry k has red 0x10 + k, green 0x20 + k, blue 0x30 + k.
std::vector<PaletteEntry> nine_entries() {
  std::vector<PaletteEntry> palette;
  for (uint8_t k = 0; k < 9; ++k) {
    palette.push_back({static_cast<uint8_t>(0x30 + k), static_cast<uint8_t>(0x20 + k),
                       static_cast<uint8_t>(0x10 + k), 0x99});
  }
  return palette;
}

// An image of these stored rows, all of one width, over the nine entries.
SyntheticImage nine_entry_image(std::vector<std::vector<uint8_t>> rows) {
  SyntheticImage image;
  image.width = static_cast<int32_t>(rows.front().size());
  image.height = static_cast<int32_t>(rows.size());
  image.palette = nine_entries();
  image.stored_rows = std::move(rows);
  return image;
}

std::vector<uint8_t> triplet(int k) {
  return {static_cast<uint8_t>(0x10 + k), static_cast<uint8_t>(0x20 + k),
          static_cast<uint8_t>(0x30 + k)};
}

std::vector<uint8_t> triplets(std::initializer_list<int> entries) {
  std::vector<uint8_t> out;
  for (int k : entries) {
    const auto t = triplet(k);
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

TEST(ImageLoader, PaletteEntriesBecomeRedGreenBlueAndPackIntoRgbWords) {
  SyntheticImage image;
  image.width = 2;
  image.palette = {{0x11, 0x22, 0x33, 0x44}, {0xA1, 0xB2, 0xC3, 0xFF}};
  image.stored_rows = {{1, 0}};
  PixelImage decoded = decode(image.bytes());
  EXPECT_EQ(decoded.bytes, (std::vector<uint8_t>{0xC3, 0xB2, 0xA1, 0x33, 0x22, 0x11}));
  EXPECT_EQ(decoded.width, 2);
  EXPECT_EQ(decoded.height, 1);

  pack_pixels(decoded);
  EXPECT_EQ(decoded.pixels, (std::vector<uint32_t>{0x00C3B2A1, 0x00332211}));
  EXPECT_EQ(decoded.stride, 8);
}

// The pixel data may start anywhere: right after a 9-entry palette as in the texture, at
// the skin's 1078, or at an odd place; the bytes before it are never taken as pixels.
TEST(ImageLoader, PixelDataStartsWhereTheHeaderSays) {
  for (uint32_t offset : {90u, 91u, 1078u}) {
    SyntheticImage image = nine_entry_image({{0, 1, 2, 3}, {4, 5, 6, 7}});
    image.data_offset = offset;
    image.gap_index = 8;
    EXPECT_EQ(decode(image.bytes()).bytes, triplets({0, 1, 2, 3, 4, 5, 6, 7})) << offset;
  }
}

// Rows are stored padded to a multiple of 4 bytes; the padding holds an index whose
// colour must never appear.
TEST(ImageLoader, RowFillerBytesNeverReachTheImage) {
  for (int32_t width : {1, 2, 3, 5, 6, 7}) {
    SyntheticImage image;
    image.width = width;
    image.height = 3;
    image.palette = nine_entries();
    image.filler_index = 8;
    std::vector<uint8_t> expected;
    for (int y = 0; y < image.height; ++y) {
      image.stored_rows.emplace_back();
      for (int x = 0; x < width; ++x) {
        const int k = (3 * y + x) % 8;
        image.stored_rows.back().push_back(static_cast<uint8_t>(k));
        const auto t = triplet(k);
        expected.insert(expected.end(), t.begin(), t.end());
      }
    }
    const PixelImage decoded = decode(image.bytes());
    EXPECT_EQ(decoded.bytes, expected) << "width " << width;
  }
}

TEST(ImageLoader, FirstStoredRowBecomesTheTopRow) {
  const SyntheticImage image = nine_entry_image({{5}, {6}, {7}});
  PixelImage decoded = decode(image.bytes());
  EXPECT_EQ(decoded.bytes, triplets({5, 6, 7}));
  pack_pixels(decoded);
  EXPECT_EQ(decoded.pixels, (std::vector<uint32_t>{0x152535, 0x162636, 0x172737}));
}

// Magic, sizes, bit depth, colour counts: none of them changes what is decoded.
TEST(ImageLoader, ReadsNoHeaderFieldButOffsetWidthAndHeight) {
  const SyntheticImage image = nine_entry_image({{1, 2, 3}, {4, 5, 6}});
  std::vector<uint8_t> plain = image.bytes();
  std::vector<uint8_t> bitmap = plain;
  bitmap[0] = 'B';
  bitmap[1] = 'M';
  for (size_t i = 26; i < 54; ++i) bitmap[i] = 0;
  EXPECT_EQ(decode(plain).bytes, decode(bitmap).bytes);
  EXPECT_EQ(decode(plain).bytes, triplets({1, 2, 3, 4, 5, 6}));
}

// The two bytes after the last stored row of each embedded image are never needed: a copy
// without them (exactly sized, so an over-read is caught by AddressSanitizer) decodes the same.
TEST(ImageLoader, EmbeddedImagesDecodeWithoutTheirTrailingBytes) {
  for (uint16_t id : {texture_asset, skin_asset}) {
    const AssetView asset = find_asset(id);
    if (asset.empty()) GTEST_SKIP() << "asset " << id << " is not embedded";
    const std::vector<uint8_t> trimmed(asset.data, asset.data + asset.size - 2);
    const PixelImage whole = load_indexed_image(id);
    EXPECT_EQ(decode(trimmed).bytes, whole.bytes) << id;
  }
}

// Bytes from outside may promise more than they hold: every such image decodes as empty,
// and the exactly sized copies let AddressSanitizer catch any read past their end.
TEST(ImageLoader, BytesThatDoNotHoldTheImageDecodeAsEmpty) {
  const SyntheticImage image = nine_entry_image({{0, 1, 2}, {3, 4, 8}});
  const std::vector<uint8_t> good = image.bytes();
  ASSERT_EQ(decode(good).bytes, triplets({0, 1, 2, 3, 4, 8}));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
  cases.push_back({"last row one index short", std::vector<uint8_t>(good.begin(), good.end() - 2)});
  const auto with_field = [&good](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    put_u32(bytes, offset, value);
    return bytes;
  };
  cases.push_back({"width beyond the bytes", with_field(18, 0x40000000)});
  cases.push_back({"width 0", with_field(18, 0)});
  cases.push_back({"height -1", with_field(22, 0xFFFFFFFF)});
  cases.push_back({"data offset beyond the bytes", with_field(10, 0xFFFFFFF0)});
  std::vector<uint8_t> far_entry = good;
  far_entry[far_entry.size() - 2] = 255;  // the last index; entry 255 lies past the end
  cases.push_back({"palette entry beyond the bytes", far_entry});
  for (const Case& c : cases) {
    const PixelImage decoded = decode(c.bytes);
    EXPECT_TRUE(decoded.bytes.empty()) << c.what;
    EXPECT_EQ(decoded.width, 0) << c.what;
    EXPECT_EQ(decoded.height, 0) << c.what;
  }
}

struct EmbeddedImageCase {
  uint16_t id;
  int32_t width;
  int32_t height;
  size_t data_offset;
  size_t stride;
};

// Row 0 and the last row of each decoded image take their colours from the first and
// last stored rows, through the palette.
TEST(ImageLoader, EmbeddedImagesDecodeInStoredRowOrder) {
  for (const EmbeddedImageCase& c : {EmbeddedImageCase{texture_asset, 128, 128, 90, 128},
                                     EmbeddedImageCase{skin_asset, 286, 236, 1078, 288}}) {
    const AssetView asset = find_asset(c.id);
    if (asset.empty()) GTEST_SKIP() << "asset " << c.id << " is not embedded";
    PixelImage image = load_indexed_image(c.id);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    ASSERT_EQ(image.bytes.size(), static_cast<size_t>(c.width * c.height * 3));
    pack_pixels(image);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(c.width * c.height));
    EXPECT_EQ(image.stride, 4 * c.width);
    for (int32_t y : {0, c.height - 1}) {
      for (int32_t x = 0; x < c.width; ++x) {
        const uint8_t k = asset.data[c.data_offset + y * c.stride + x];
        const uint8_t* entry = asset.data + 54 + 4 * k;
        const uint32_t expected = entry[2] << 16 | entry[1] << 8 | entry[0];
        ASSERT_EQ(image.pixels[y * c.width + x], expected) << c.id << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace volmira
