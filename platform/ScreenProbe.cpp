#include "platform/ScreenProbe.h"

namespace velmor {

std::uint32_t ScreenProbe(platform::Desktop& desktop, std::int32_t x, std::int32_t y) {
  const std::uint32_t colour = desktop.ReadPixel(x, y);
  // The system's "invalid colour" (all bits set) and anything above 24 bits read as 0.
  return colour > 0xFFFFFFu ? 0 : colour;
}

}  // namespace velmor
