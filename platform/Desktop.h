#pragma once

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
