#pragma once

#include <X11/Xlib.h>

#include <memory>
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

class SharedSegment;

// Copies of the root window through one shared memory segment that lives from copy to copy: a
// fresh segment costs a page fault on every page of the screen each time. A new one is made
// only when the size asked for changes. Use with one display, from one thread.
class SharedMemoryGrabber {
 public:
  explicit SharedMemoryGrabber(Display* display);
  ~SharedMemoryGrabber();
  SharedMemoryGrabber(const SharedMemoryGrabber&) = delete;
  SharedMemoryGrabber& operator=(const SharedMemoryGrabber&) = delete;

  // Nothing when the server cannot share memory with this process (e.g. over the network) or
  // refuses the copy (e.g. the screen has just become smaller than the source says).
  std::optional<ScreenImage> Grab(const ScreenSource& source);
  // False once the server has refused to attach a segment; later grabs give nothing at once.
  bool usable() const { return !refused_; }

 private:
  bool Prepare(const ScreenSource& source);
  void Release();

  Display* display_;
  XImage* image_ = nullptr;  // its data lie in the segment
  std::unique_ptr<SharedSegment> segment_;
  bool refused_ = false;
};

// The root window through a shared memory segment of its own (made and undone for this copy).
std::optional<ScreenImage> GrabThroughSharedMemory(const ScreenSource& source);
// The root window through the protocol (slow, works everywhere); nothing when it is refused.
std::optional<ScreenImage> GrabThroughRequest(const ScreenSource& source);

// Converts an image of the screen's format into R, G, B bytes.
ScreenImage ToScreenImage(XImage& image, const PixelFormat& format);

}  // namespace velmor::platform::x11
