#include "assets/image_loader.h"

namespace volmira {
namespace {

uint32_t read_u32(const uint8_t* bytes) {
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

}  // namespace

PixelImage decode_indexed_image(AssetView asset) {
  const uint8_t* data = asset.data;
  const uint32_t data_offset = read_u32(data + indexed_image_data_offset_field);
  PixelImage image;
  image.width = read_i32(data + indexed_image_width_field);
  image.height = read_i32(data + indexed_image_height_field);
  const size_t width = static_cast<size_t>(image.width);
  const size_t height = static_cast<size_t>(image.height);
  const size_t stride = static_cast<size_t>(indexed_image_stride(image.width));
  image.bytes.resize(width * height * 3);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = data + data_offset + y * stride;
    for (size_t x = 0; x < width; ++x) {
      write_palette_colour(data, row[x], &image.bytes[3 * (y * width + x)]);
    }
  }
  return image;
}

PixelImage load_indexed_image(uint16_t id) {
  return decode_indexed_image(find_asset(id));
}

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
