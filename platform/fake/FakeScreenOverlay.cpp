#include "platform/fake/FakeScreenOverlay.h"

#include <cstring>

namespace velmor::platform {

void FakeScreenOverlay::Show(const OverlayPicture& picture) {
  width = picture.width;
  height = picture.height;
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                picture.pixels + static_cast<std::size_t>(y) * picture.stride,
                static_cast<std::size_t>(width) * 4);
  }
  shown = true;
  ++shows;
}

std::uint32_t FakeScreenOverlay::Pixel(int x, int y) const {
  if (!shown || x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<std::size_t>(y) * width + x];
}

}  // namespace velmor::platform
