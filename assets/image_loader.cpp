/*
 * Decodes a palette image into red, green, blue triplets and, as a separate step, packs those into
 * 32-bit pixels. Sizes and offsets from the asset are checked against its length before they are
 * used, and a failed check gives an empty image.
 */
#include "assets/image_loader.h"

namespace volmira {
namespace {

uint32_t read_u32(const uint8_t* bytes) {
  // Little-endian, put together byte by byte so that alignment and the machine's byte order don't
  // matter: 78 56 34 12 in hex reads as 0x12345678.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int32_t read_i32(const uint8_t* bytes) {
  return static_cast<int32_t>(read_u32(bytes));
}

// Copies palette entry `index` (blue, green, red, reserved) to `out` as red, green, blue.
void write_palette_colour(const uint8_t* asset, uint8_t index, uint8_t* out) {
  const uint8_t* entry = asset + indexed_image_palette_offset + 4 * index;
  out[0] = entry[2];
  out[1] = entry[1];
  out[2] = entry[0];
}

bool palette_holds(AssetView asset, uint8_t index) {
  // Just the three colour bytes have to be present; the reserved fourth may lie past the end.
  // Index 255 needs 1020 + 3 = 1023 bytes from the palette's start.
  return indexed_image_palette_offset + 4u * index + 3u <= asset.size;
}

}  // namespace

PixelImage decode_indexed_image(AssetView asset) {
  const uint8_t* data = asset.data;
  if (asset.size < indexed_image_palette_offset) return {};
  const uint32_t data_offset = read_u32(data + indexed_image_data_offset_field);
  const int32_t width = read_i32(data + indexed_image_width_field);
  const int32_t height = read_i32(data + indexed_image_height_field);
  // The fields are read as signed, so a negative size is refused here before it is widened to an
  // unsigned type.
  if (width <= 0 || height <= 0) return {};
  const uint64_t stride = static_cast<uint64_t>(indexed_image_stride(width));
  // The last row needs only its width of indices, not its whole stride.
  const uint64_t indices_end = data_offset + (static_cast<uint64_t>(height) - 1) * stride + width;
  if (indices_end > asset.size) return {};
  PixelImage image;
  image.width = width;
  image.height = height;
  // Allocated only after the bounds check, which ties width and height to the asset's real length.
  image.bytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    const uint8_t* row = data + data_offset + y * stride;
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
      // One index beyond the palette drops the whole image, not just its pixel.
      if (!palette_holds(asset, row[x])) return {};
      write_palette_colour(data, row[x], &image.bytes[3 * (y * width + x)]);
    }
  }
  return image;
}

PixelImage load_indexed_image(uint16_t id) {
  return decode_indexed_image(find_asset(id));
}

// Needs the triplets in bytes and keeps them; stride afterwards describes a row of pixels, 4 bytes
// each. The triplet 1, 2, 3 becomes 0x00010203.
void pack_pixels(PixelImage& image) {
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  image.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* rgb = &image.bytes[3 * i];
    image.pixels[i] = static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 |
                      static_cast<uint32_t>(rgb[2]);
  }
  image.stride = 4 * image.width;
}

}  // namespace volmira
