#include "tools/files/png_file.h"

// stb's PNG writer is plain integer code with its own deflate, so the same pixels
// give the same file on every system the tools are built for.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdint>
#include <vector>

namespace volmira {

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height) {
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), 3 * width) != 0;
}

bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
  int channels = 0;
  uint8_t* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (rgb == nullptr) return false;
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  stbi_image_free(rgb);
  return true;
}

}  // namespace volmira
