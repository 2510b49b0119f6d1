#include "platform/x11/CursorDrawing.h"

#include <algorithm>

namespace velmor::platform::x11 {

namespace {
std::uint8_t Over(std::uint32_t source, std::uint32_t alpha, std::uint8_t target) {
  // The source is premultiplied; a shape that is not (a channel above its alpha) saturates.
  const std::uint32_t value = source + (target * (255 - alpha) + 127) / 255;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, 255));
}
}  // namespace

void DrawCursor(ScreenImage& image, const CursorSnapshot& cursor) {
  if (cursor.argb.size() < static_cast<std::size_t>(cursor.width) * cursor.height) return;
  const std::int64_t left = std::int64_t{cursor.x} - cursor.hot_x;
  const std::int64_t top = std::int64_t{cursor.y} - cursor.hot_y;
  for (int row = 0; row < cursor.height; ++row) {
    const std::int64_t y = top + row;
    if (y < 0 || y >= image.height) continue;
    for (int col = 0; col < cursor.width; ++col) {
      const std::int64_t x = left + col;
      if (x < 0 || x >= image.width) continue;
      const std::uint32_t pixel = cursor.argb[static_cast<std::size_t>(row) * cursor.width + col];
      const std::uint32_t alpha = pixel >> 24;
      if (alpha == 0 && (pixel & 0xFFFFFFu) == 0) continue;
      std::uint8_t* target = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      target[0] = Over((pixel >> 16) & 0xFF, alpha, target[0]);
      target[1] = Over((pixel >> 8) & 0xFF, alpha, target[1]);
      target[2] = Over(pixel & 0xFF, alpha, target[2]);
    }
  }
}

}  // namespace velmor::platform::x11
