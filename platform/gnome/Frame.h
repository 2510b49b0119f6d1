#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Desktop.h"

namespace velmor::platform::gnome {

// The byte order of one 4-byte pixel in a stream frame; the fourth byte is ignored.
enum class PixelOrder { kBgrx, kRgbx };

// One picture of a monitor as the compositor sent it: rows of 4-byte pixels, each row
// stride bytes long (at least 4 * width).
struct Frame {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
  PixelOrder order = PixelOrder::kBgrx;
  std::vector<std::uint8_t> bytes;
};

// The colour at a point as Desktop::ReadPixel gives it; 0 outside the frame.
std::uint32_t PixelAt(const Frame& frame, std::int32_t x, std::int32_t y);

// The whole frame, 3 bytes per pixel in R, G, B order.
ScreenImage ToScreenImage(const Frame& frame);

}  // namespace velmor::platform::gnome
