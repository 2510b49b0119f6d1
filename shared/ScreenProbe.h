#pragma once

#include <cstdint>

#include "platform/Desktop.h"

namespace velmor {

// Colour of one screen pixel: red in bits 0-7, green 8-15, blue 16-23; 0 when unreadable.
std::uint32_t ScreenProbe(platform::Desktop& desktop, std::uint16_t x, std::uint16_t y);

struct Channels {
  std::uint32_t r = 0;
  std::uint32_t g = 0;
  std::uint32_t b = 0;
};
inline Channels SplitChannels(std::uint32_t colour) {
  return {colour & 255u, (colour >> 8) & 255u, (colour >> 16) & 255u};
}

}  // namespace velmor
