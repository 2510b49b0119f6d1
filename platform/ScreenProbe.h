#pragma once

#include <cstdint>

#include "platform/Desktop.h"

namespace velmor {

// Colour of one screen pixel: red in bits 0-7, green 8-15, blue 16-23; 0 when unreadable. The
// point goes to the desktop as it is: negative left of or above the primary monitor.
std::uint32_t ScreenProbe(platform::Desktop& desktop, std::int32_t x, std::int32_t y);

struct Channels {
  std::uint32_t r = 0;
  std::uint32_t g = 0;
  std::uint32_t b = 0;
};
inline Channels SplitChannels(std::uint32_t colour) {
  return {colour & 255u, (colour >> 8) & 255u, (colour >> 16) & 255u};
}

// How the reader tells the lit (winning) number field: at least two channels above 100. The
// setup tool shows the same verdict on its markers.
inline bool IsLitColour(std::uint32_t colour) {
  const Channels c = SplitChannels(colour);
  return (c.r > 100) + (c.g > 100) + (c.b > 100) >= 2;
}

}  // namespace velmor
