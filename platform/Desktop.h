#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/SuiteError.h"
#include "platform/PointerPick.h"
#include "platform/ScreenOverlay.h"

namespace velmor::platform {

// A picture of the whole screen, 3 bytes per pixel in R, G, B order, rows top to bottom.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// A black picture of that size; an empty one for a width or height of 0 or less.
inline ScreenImage BlackImage(std::int32_t width, std::int32_t height) {
  ScreenImage out;
  if (width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
  return out;
}

// The rectangle (left, top, width, height) of a picture, black where it lies outside it; an
// empty picture for a width or height of 0 or less.
inline ScreenImage CropImage(const ScreenImage& image, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height) {
  ScreenImage out = BlackImage(width, height);
  if (out.rgb.empty()) return out;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int64_t sy = static_cast<std::int64_t>(top) + y;
    if (sy < 0 || sy >= image.height) continue;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int64_t sx = static_cast<std::int64_t>(left) + x;
      if (sx < 0 || sx >= image.width) continue;
      const std::size_t from = (static_cast<std::size_t>(sy) * image.width + sx) * 3;
      const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 3;
      for (int c = 0; c < 3; ++c) out.rgb[to + c] = image.rgb[from + c];
    }
  }
  return out;
}

// What the programs need of the desktop: the cursor, the left button, and the pixels on the
// screen. Coordinates are the screen's physical pixels, origin at the top-left corner.
class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual void SetCursorPos(std::int32_t x, std::int32_t y) = 0;
  // False when the position cannot be read.
  virtual bool GetCursorPos(std::int32_t& x, std::int32_t& y) = 0;
  virtual void LeftButtonDown() = 0;
  virtual void LeftButtonUp() = 0;
  // Whether a mouse button is down right now (the user's hand or LeftButtonDown): moving the
  // pointer then would drag or drop something. False when it cannot be read.
  virtual bool ButtonHeld() = 0;
  // False when the desktop cannot see the user's pointer (Wayland tells no client where it is):
  // GetCursorPos then gives where this program put it last, ButtonHeld only what it holds.
  virtual bool KnowsPointer() const { return true; }
  // Blocks the calling thread; the fake backend only records it.
  virtual void SleepMs(unsigned milliseconds) = 0;

  // The colour shown at one point: red in bits 0-7, green 8-15, blue 16-23. 0 when the point
  // lies outside the screen or cannot be read; a backend that can tell a refused read from a
  // dark pixel throws SuiteError instead, so that a game never goes on with a made-up colour.
  virtual std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) = 0;
  // The whole screen with the cursor shape drawn in at the pointer. Throws SuiteError.
  virtual ScreenImage CaptureScreen() = 0;
  // The pixels of one rectangle as the screen shows them, without the cursor: a backend whose
  // copies show the cursor steps the pointer aside for the copy, as ReadPixel does. Parts
  // outside the screen are black. Throws SuiteError. This default crops a whole capture; the
  // backends copy just the rectangle.
  virtual ScreenImage CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                                  std::int32_t height) {
    return CropImage(CaptureScreen(), left, top, width, height);
  }

  // Lets the user point at a spot on the screen (see PointerPick); nullptr on a desktop that
  // cannot do that.
  virtual std::unique_ptr<PointerPick> OpenPointerPick() { return nullptr; }
  // A picture over the screen (see ScreenOverlay) where an ordinary window cannot cover the
  // screen and stay on top; nullptr where one can: a program then shows a window of its own.
  virtual std::unique_ptr<ScreenOverlay> OpenScreenOverlay() { return nullptr; }
};

// The real desktop of this session (on Linux a wlroots compositor when it offers what the
// desktop needs, else X11). Throws SuiteError with a clear text when there is no display to
// talk to.
std::unique_ptr<Desktop> OpenSystemDesktop();

}  // namespace velmor::platform
