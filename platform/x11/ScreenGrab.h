#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/Desktop.h"
#include "platform/x11/PixelFormat.h"

namespace velmor::platform::x11 {

// What a copy of the whole screen needs to know about the display.
struct ScreenSource {
  Display* display = nullptr;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  int width = 0;
  int height = 0;
  PixelFormat format{0, 0, 0};
};

// The root window through shared memory (fast); nothing when the server cannot share memory
// with this process, e.g. over the network.
std::optional<ScreenImage> GrabThroughSharedMemory(const ScreenSource& source);
// The root window through the protocol (slow, works everywhere); nothing when it is refused.
std::optional<ScreenImage> GrabThroughRequest(const ScreenSource& source);

// Converts an image of the screen's format into R, G, B bytes.
ScreenImage ToScreenImage(XImage& image, const PixelFormat& format);

}  // namespace velmor::platform::x11
