#pragma once

#include <cstdint>
#include <optional>

#include "platform/Desktop.h"
#include "platform/wayland/OutputLayout.h"

namespace velmor::platform::wayland {

// A frame the compositor copied into shared memory, as its buffer and flags events told.
struct FrameLayout {
  std::uint32_t format = 0;  // a wl_shm format
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  bool y_invert = false;  // rows bottom to top
};

// The 32-bit formats of wl_shm that a wlroots compositor offers for a copy; the others are
// refused before the copy is asked for.
bool IsReadableFormat(std::uint32_t format);

// The colour at one buffer pixel, red in bits 0-7; none when outside the frame or the format is
// not readable. Rows count from the top of the picture whatever the frame's row order.
std::optional<std::uint32_t> FramePixel(const FrameLayout& frame, const std::uint8_t* data,
                                        std::int32_t x, std::int32_t y);

// Draws the frame into the screen picture over the given place, scaled by nearest pixel when
// the buffer has more pixels than the place (an output with a scale factor). Parts of the place
// outside the picture are left out.
void DrawFrame(const FrameLayout& frame, const std::uint8_t* data, const OutputRect& place,
               ScreenImage& image);

}  // namespace velmor::platform::wayland
