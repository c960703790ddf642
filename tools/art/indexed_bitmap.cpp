/*
 * Converts a canvas to a palette picture and serializes such a picture as an image asset.
 * index_colours() builds the palette and indices, and encode_indexed_bitmap() writes headers,
 * palette and padded rows in file order. The encoder trusts its input: the indices must hold width
 * × height entries, and the palette at most 256.
 */
#include "tools/art/indexed_bitmap.h"

#include <algorithm>
#include <map>

#include "assets/image_loader.h"
#include "player/byte_writer.h"

namespace volmira {
namespace {

constexpr int file_header_bytes = 14;
constexpr int info_header_bytes = 40;
constexpr int trailing_bytes = 2;       // after the last stored row, as the embedded images have
constexpr int pixels_per_metre = 2834;  // 72 dots per inch
constexpr size_t full_palette = 256;

}  // namespace

std::vector<uint8_t> encode_indexed_bitmap(const IndexedBitmap& bitmap, RowOrder order) {
  const uint32_t stride = static_cast<uint32_t>(indexed_image_stride(bitmap.width));
  const uint32_t entries = static_cast<uint32_t>(bitmap.palette.size());
  // Each palette entry takes 4 bytes, so a full palette puts the pixels at 14 + 40 + 1024 = 1078.
  const uint32_t data_offset = file_header_bytes + info_header_bytes + 4 * entries;
  const uint32_t file_size = data_offset + stride * bitmap.height + trailing_bytes;
  const uint32_t colours_used = entries == full_palette ? 0 : entries;

  std::vector<uint8_t> out;
  out.reserve(file_size);
  out.push_back('_');
  out.push_back('M');
  put_u32_little(out, file_size);
  put_u32_little(out, 0);  // two reserved words
  put_u32_little(out, data_offset);
  put_u32_little(out, info_header_bytes);
  put_u32_little(out, static_cast<uint32_t>(bitmap.width));
  // The height is positive for both row orders, so the file doesn't record which was used and its
  // reader has to know.
  put_u32_little(out, static_cast<uint32_t>(bitmap.height));
  put_u16_little(out, 1);  // planes
  put_u16_little(out, 8);  // bits per pixel
  put_u32_little(out, 0);  // uncompressed
  put_u32_little(out, 0);  // image size, may be 0 when uncompressed
  put_u32_little(out, pixels_per_metre);
  put_u32_little(out, pixels_per_metre);
  put_u32_little(out, colours_used);
  put_u32_little(out, colours_used);  // important colours
  for (const Rgb& colour : bitmap.palette) {
    out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
  }
  for (int32_t stored = 0; stored < bitmap.height; ++stored) {
    // With bottom_first and a height of 4, the first stored row is y = 3.
    const int32_t y = order == RowOrder::top_first ? stored : bitmap.height - 1 - stored;
    const auto row = bitmap.indices.begin() + static_cast<ptrdiff_t>(y) * bitmap.width;
    out.insert(out.end(), row, row + bitmap.width);
    // Zeros fill the row up to the stride: a width of 10 gets 2 of them.
    out.resize(out.size() + stride - bitmap.width, 0);
  }
  out.resize(file_size, 0);
  return out;
}

bool index_colours(const RgbCanvas& canvas, IndexedBitmap& bitmap) {
  std::map<uint32_t, uint8_t> index_of;
  // This pass only collects the distinct colours; their real indices are set below, once the count
  // is known to fit.
  for (const Rgb& pixel : canvas.pixels()) index_of.emplace(pixel.packed(), 0);
  // Checked before `bitmap` is touched, so a refused canvas leaves it unchanged.
  if (index_of.size() > full_palette) return false;

  bitmap.width = canvas.width();
  bitmap.height = canvas.height();
  bitmap.palette.assign(full_palette, Rgb{});
  uint8_t next = 0;
  // The map iterates in ascending packed order, so the palette depends on which colours occur, not
  // on where they appear.
  for (auto& [packed, index] : index_of) {
    index = next;
    // With 256 colours `next` wraps to 0 after the last one, when the loop is already over.
    bitmap.palette[next++] = {static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                              static_cast<uint8_t>(packed)};
  }
  bitmap.indices.clear();
  for (const Rgb& pixel : canvas.pixels()) bitmap.indices.push_back(index_of[pixel.packed()]);
  return true;
}

}  // namespace volmira
