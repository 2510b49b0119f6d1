#pragma once

#include <cstdint>
#include <vector>

#include "platform/Desktop.h"

namespace velmor::platform::x11 {

// The cursor as the screen shows it: its shape, where the pointer is, and which point of the
// shape (the hot spot) marks the pointer.
struct CursorSnapshot {
  std::int32_t x = 0;  // pointer position
  std::int32_t y = 0;
  int hot_x = 0;
  int hot_y = 0;
  int width = 0;
  int height = 0;
  // Premultiplied ARGB, one value per pixel, rows top to bottom.
  std::vector<std::uint32_t> argb;
};

// Blends the cursor shape over the picture with its hot spot on the pointer (where the user
// sees it), clipped to the picture.
void DrawCursor(ScreenImage& image, const CursorSnapshot& cursor);

}  // namespace velmor::platform::x11
