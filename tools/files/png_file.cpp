#include "tools/files/png_file.h"

// stb's PNG writer is plain integer code with its own deflate, so the same pixels
// give the same file on every system the tools are built for.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/files/file_bytes.h"

namespace volmira {

std::vector<uint8_t> encode_png(const uint32_t* pixels, int width, int height) {
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  int length = 0;
  uint8_t* encoded = stbi_write_png_to_mem(rgb.data(), 3 * width, width, height, 3, &length);
  if (encoded == nullptr) return {};
  std::vector<uint8_t> bytes(encoded, encoded + length);
  std::free(encoded);  // stb's writer allocates with malloc
  return bytes;
}

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height) {
  const std::vector<uint8_t> bytes = encode_png(pixels, width, height);
  return !bytes.empty() && write_file_parts(path, {bytes});
}

bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
  std::vector<uint8_t> bytes;
  if (read_file_bytes(path, bytes) || bytes.size() > INT32_MAX) return false;
  int channels = 0;
  uint8_t* rgb = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                       &height, &channels, 3);
  if (rgb == nullptr) return false;
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  stbi_image_free(rgb);
  return true;
}

}  // namespace volmira
