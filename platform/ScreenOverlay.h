#pragma once

#include <cstdint>

namespace velmor::platform {

// A picture to lay over the screen: premultiplied ARGB, one 32-bit value per pixel with alpha
// in bits 24-31, red 16-23, green 8-15 and blue 0-7, stored as the machine stores a 32-bit
// number (QImage's Format_ARGB32_Premultiplied, wl_shm's ARGB8888). Rows top to bottom,
// `stride` bytes apart.
struct OverlayPicture {
  int width = 0;
  int height = 0;
  int stride = 0;
  const std::uint8_t* pixels = nullptr;
};

// The screen's size in the desktop's points (see Desktop), its origin at the top-left corner.
struct ScreenSize {
  int width = 0;
  int height = 0;
};

// A picture over the whole screen and above every window that takes no input at all: every
// click and key goes on to the window under it, and a pick (PointerPick) still takes the
// pointer. For a desktop where an ordinary window can neither cover the screen nor stay on top
// (a Wayland compositor).
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;

  // The screen as it is now: a picture of this size covers it.
  virtual ScreenSize Size() = 0;
  // Shows the picture in place of the last one, its top-left pixel at the screen's origin;
  // what lies outside the screen is left out. Throws SuiteError when the desktop refuses.
  virtual void Show(const OverlayPicture& picture) = 0;
  // Takes the picture off the screen; does nothing when none is shown.
  virtual void Hide() = 0;
};

}  // namespace velmor::platform
