#include "platform/wayland/ShmPixels.h"

#include <wayland-client-protocol.h>

namespace velmor::platform::wayland {

namespace {

// Byte offsets of red, green and blue in one pixel: the wl_shm formats name the channels from
// the high bit of a little-endian 32-bit word down.
struct ChannelOffsets {
  int r;
  int g;
  int b;
};

std::optional<ChannelOffsets> Offsets(std::uint32_t format) {
  switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888:
      return ChannelOffsets{2, 1, 0};
    case WL_SHM_FORMAT_ABGR8888:
    case WL_SHM_FORMAT_XBGR8888:
      return ChannelOffsets{0, 1, 2};
    default:
      return std::nullopt;
  }
}

const std::uint8_t* Row(const FrameLayout& frame, const std::uint8_t* data, std::int32_t y) {
  const std::int32_t row = frame.y_invert ? frame.height - 1 - y : y;
  return data + static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.stride);
}

}  // namespace

bool IsReadableFormat(std::uint32_t format) {
  return Offsets(format).has_value();
}

std::optional<std::uint32_t> FramePixel(const FrameLayout& frame, const std::uint8_t* data,
                                        std::int32_t x, std::int32_t y) {
  const std::optional<ChannelOffsets> at = Offsets(frame.format);
  if (!at || x < 0 || y < 0 || x >= frame.width || y >= frame.height) return std::nullopt;
  const std::uint8_t* pixel = Row(frame, data, y) + static_cast<std::size_t>(x) * 4;
  return std::uint32_t{pixel[at->r]} | std::uint32_t{pixel[at->g]} << 8 |
         std::uint32_t{pixel[at->b]} << 16;
}

void DrawFrame(const FrameLayout& frame, const std::uint8_t* data, const OutputRect& place,
               ScreenImage& image) {
  const std::optional<ChannelOffsets> at = Offsets(frame.format);
  if (!at || place.width <= 0 || place.height <= 0 || frame.width <= 0 || frame.height <= 0) return;
  for (std::int32_t y = 0; y < place.height; ++y) {
    const std::int32_t screen_y = place.y + y;
    if (screen_y < 0 || screen_y >= image.height) continue;
    const std::int32_t source_y =
        static_cast<std::int32_t>(std::int64_t{y} * frame.height / place.height);
    const std::uint8_t* source = Row(frame, data, source_y);
    std::uint8_t* target = image.rgb.data() + static_cast<std::size_t>(screen_y) * image.width * 3;
    for (std::int32_t x = 0; x < place.width; ++x) {
      const std::int32_t screen_x = place.x + x;
      if (screen_x < 0 || screen_x >= image.width) continue;
      const std::int32_t source_x =
          static_cast<std::int32_t>(std::int64_t{x} * frame.width / place.width);
      const std::uint8_t* pixel = source + static_cast<std::size_t>(source_x) * 4;
      std::uint8_t* out = target + static_cast<std::size_t>(screen_x) * 3;
      out[0] = pixel[at->r];
      out[1] = pixel[at->g];
      out[2] = pixel[at->b];
    }
  }
}

}  // namespace velmor::platform::wayland
