#include "platform/gnome/Frame.h"

namespace velmor::platform::gnome {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

Rgb At(const Frame& frame, int x, int y) {
  const std::uint8_t* p = frame.bytes.data() + static_cast<std::size_t>(y) * frame.stride +
                          static_cast<std::size_t>(x) * 4;
  if (frame.order == PixelOrder::kBgrx) return {p[2], p[1], p[0]};
  return {p[0], p[1], p[2]};
}

}  // namespace

std::uint32_t PixelAt(const Frame& frame, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
  const Rgb c = At(frame, x, y);
  return c.r | (c.g << 8) | (static_cast<std::uint32_t>(c.b) << 16);
}

ScreenImage ToScreenImage(const Frame& frame) {
  ScreenImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
  std::uint8_t* out = image.rgb.data();
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Rgb c = At(frame, x, y);
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
    }
  }
  return image;
}

}  // namespace velmor::platform::gnome
