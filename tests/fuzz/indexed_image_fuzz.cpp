// Indexed image bytes from anywhere: decoded to an image of exactly width ×
// height triplets, or to an empty one, never read past their end.

#include <cstdlib>

#include "assets/image_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  volmira::PixelImage image = volmira::decode_indexed_image({data, size});
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (image.bytes.size() != 3 * count) std::abort();
  volmira::pack_pixels(image);
  if (image.pixels.size() != count) std::abort();
  return 0;
}
