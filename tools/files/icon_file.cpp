#include "tools/files/icon_file.h"

#include "player/byte_writer.h"
#include "tools/files/png_file.h"

namespace volmira {
namespace {

constexpr int largest_bitmap_size = 48;
constexpr size_t directory_bytes = 6;
constexpr size_t entry_bytes = 16;
constexpr uint32_t bitmap_header_bytes = 40;

// The bitmap form: a BITMAPINFOHEADER of twice the height (colour, then mask), the
// blue-green-red-alpha rows bottom first, then the one-bit transparency mask, each
// row a whole number of 32-bit words, all clear since every pixel is opaque.
std::vector<uint8_t> icon_bitmap(const IconImage& image) {
  const auto size = static_cast<uint32_t>(image.size);
  const uint32_t mask_row_bytes = (size + 31) / 32 * 4;
  std::vector<uint8_t> out;
  put_u32_little(out, bitmap_header_bytes);
  put_u32_little(out, size);
  put_u32_little(out, 2 * size);
  put_u16_little(out, 1);   // planes
  put_u16_little(out, 32);  // bits per pixel
  put_u32_little(out, 0);   // uncompressed
  put_u32_little(out, size * size * 4 + mask_row_bytes * size);
  for (int unused = 0; unused < 4; ++unused) put_u32_little(out, 0);  // resolution and palette
  for (uint32_t y = size; y-- > 0;) {
    for (uint32_t x = 0; x < size; ++x)
      put_u32_little(out, image.pixels[y * size + x] | 0xFF000000u);
  }
  out.resize(out.size() + mask_row_bytes * size, 0);
  return out;
}

std::vector<uint8_t> icon_image_bytes(const IconImage& image) {
  if (image.size <= largest_bitmap_size) return icon_bitmap(image);
  return encode_png(image.pixels.data(), image.size, image.size);
}

}  // namespace

std::vector<uint8_t> encode_icon(const std::vector<IconImage>& images) {
  std::vector<std::vector<uint8_t>> encoded;
  for (const IconImage& image : images) encoded.push_back(icon_image_bytes(image));
  std::vector<uint8_t> out;
  put_u16_little(out, 0);  // reserved
  put_u16_little(out, 1);  // an icon, not a cursor
  put_u16_little(out, static_cast<uint32_t>(images.size()));
  auto offset = static_cast<uint32_t>(directory_bytes + entry_bytes * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const uint8_t side = static_cast<uint8_t>(images[i].size);  // 256 is written as 0
    out.push_back(side);
    out.push_back(side);
    out.push_back(0);         // no palette
    out.push_back(0);         // reserved
    put_u16_little(out, 1);   // planes
    put_u16_little(out, 32);  // bits per pixel
    put_u32_little(out, static_cast<uint32_t>(encoded[i].size()));
    put_u32_little(out, offset);
    offset += static_cast<uint32_t>(encoded[i].size());
  }
  for (const auto& bytes : encoded) out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

}  // namespace volmira
