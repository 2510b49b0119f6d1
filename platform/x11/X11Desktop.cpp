#include "platform/x11/X11Desktop.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/SuiteError.h"
#include "platform/x11/X11PointerPick.h"
#include "platform/x11/XErrorTrap.h"

namespace velmor::platform {

namespace x11 {

namespace {

struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

// The protocol carries coordinates as 16-bit numbers: a wider one would wrap around instead of
// stopping at the screen's edge as the server does within this range.
int ToProtocolRange(std::int32_t value) {
  return std::clamp(value, -32768, 32767);
}

}  // namespace

X11Desktop::X11Desktop() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    const std::string name = XDisplayName(nullptr);
    if (name.empty()) throw SuiteError("Cannot open the X display: DISPLAY is not set");
    throw SuiteError("Cannot open the X display '" + name + "'");
  }
  XErrorTrap trap(display_);  // installs the handler before the first request that may fail
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    const std::string name = Name();
    XCloseDisplay(display_);
    throw SuiteError("The X display '" + name + "' lacks the XTEST extension");
  }
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  Visual* visual = DefaultVisual(display_, screen_);
  if (visual->c_class != TrueColor) {
    const std::string name = Name();
    XCloseDisplay(display_);
    throw SuiteError("The X display '" + name + "' shows no true colours");
  }
  source_.display = display_;
  source_.root = root_;
  source_.visual = visual;
  source_.depth = DefaultDepth(display_, screen_);
  source_.width = DisplayWidth(display_, screen_);
  source_.height = DisplayHeight(display_, screen_);
  source_.format = PixelFormat(visual->red_mask, visual->green_mask, visual->blue_mask);
  if (XShmQueryExtension(display_)) grabber_ = std::make_unique<SharedMemoryGrabber>(display_);
  has_cursor_image_ = XFixesQueryExtension(display_, &event_base, &error_base);
}

X11Desktop::~X11Desktop() {
  grabber_.reset();  // detaches its segment through the connection
  XCloseDisplay(display_);
}

std::string X11Desktop::Name() const {
  return DisplayString(display_);
}

void X11Desktop::SetCursorPos(std::int32_t x, std::int32_t y) {
  XErrorTrap trap(display_);
  XTestFakeMotionEvent(display_, screen_, ToProtocolRange(x), ToProtocolRange(y), CurrentTime);
  trap.Failed();  // waits until the pointer is there
}

std::optional<X11Desktop::PointerState> X11Desktop::QueryPointer() {
  XErrorTrap trap(display_);
  Window pointer_root = 0;
  Window child = 0;
  PointerState state;
  int window_x = 0;
  int window_y = 0;
  if (!XQueryPointer(display_, root_, &pointer_root, &child, &state.x, &state.y, &window_x,
                     &window_y, &state.buttons) ||
      trap.Caught())
    return std::nullopt;
  return state;
}

bool X11Desktop::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  const std::optional<PointerState> state = QueryPointer();
  if (!state) return false;
  x = state->x;
  y = state->y;
  return true;
}

bool X11Desktop::ButtonHeld() {
  const std::optional<PointerState> state = QueryPointer();
  return state && (state->buttons & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

void X11Desktop::FakeButton(bool pressed) {
  XErrorTrap trap(display_);
  XTestFakeButtonEvent(display_, Button1, pressed ? True : False, CurrentTime);
  trap.Failed();
}

void X11Desktop::LeftButtonDown() {
  FakeButton(true);
}
void X11Desktop::LeftButtonUp() {
  FakeButton(false);
}

void X11Desktop::SleepMs(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t X11Desktop::ReadPixel(std::int32_t x, std::int32_t y) {
  // Xlib's screen size is the one seen at the start; the server itself refuses a point outside
  // the root window as it is now. Beyond the protocol's 16 bits a point would wrap around.
  if (x < 0 || y < 0 || x > 32767 || y > 32767) return 0;
  XErrorTrap trap(display_);
  XImage* image = XGetImage(display_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  if (trap.Caught()) return 0;
  return source_.format.ToColour(pixel);
}

std::optional<CursorSnapshot> X11Desktop::ReadCursorSnapshot() {
  if (!has_cursor_image_) return std::nullopt;
  XErrorTrap trap(display_);
  std::unique_ptr<XFixesCursorImage, XFreeDeleter> image(XFixesGetCursorImage(display_));
  if (!image || trap.Caught()) return std::nullopt;
  CursorSnapshot cursor;
  cursor.x = image->x;
  cursor.y = image->y;
  cursor.hot_x = image->xhot;
  cursor.hot_y = image->yhot;
  cursor.width = image->width;
  cursor.height = image->height;
  const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
  cursor.argb.reserve(count);
  // unsigned long: 64 bits on x86-64, of which the low 32 hold the pixel.
  for (std::size_t i = 0; i < count; ++i)
    cursor.argb.push_back(static_cast<std::uint32_t>(image->pixels[i] & 0xFFFFFFFFul));
  return cursor;
}

ScreenImage X11Desktop::CaptureScreen() {
  ScreenSource source = source_;
  {
    // The screen's size as it is now: it may have changed since the display was opened.
    XErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, root_, &attributes) && !trap.Caught()) {
      source.width = attributes.width;
      source.height = attributes.height;
    }
  }
  std::optional<ScreenImage> image;
  if (grabber_) image = grabber_->Grab(source);
  if (!image) image = GrabThroughRequest(source);
  if (!image) throw SuiteError("Cannot read the screen of the X display '" + Name() + "'");
  if (std::optional<CursorSnapshot> cursor = ReadCursorSnapshot()) DrawCursor(*image, *cursor);
  return std::move(*image);
}

ScreenImage X11Desktop::CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                                    std::int32_t height) {
  ScreenImage area;
  if (width <= 0 || height <= 0) return area;
  int screen_width = source_.width;
  int screen_height = source_.height;
  {
    XErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, root_, &attributes) && !trap.Caught()) {
      screen_width = attributes.width;
      screen_height = attributes.height;
    }
  }
  area.width = width;
  area.height = height;
  area.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
  // Only the part on the screen is asked for: the server refuses a rectangle that leaves it.
  const std::int64_t x0 = std::max<std::int64_t>(left, 0);
  const std::int64_t y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{left} + width, screen_width);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{top} + height, screen_height);
  if (x0 >= x1 || y0 >= y1) return area;
  XErrorTrap trap(display_);
  struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
  };
  std::unique_ptr<XImage, ImageDeleter> image(XGetImage(
      display_, root_, static_cast<int>(x0), static_cast<int>(y0), static_cast<unsigned>(x1 - x0),
      static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap));
  if (!image || trap.Caught()) {
    throw SuiteError("Cannot read the screen of the X display '" + Name() + "'");
  }
  const ScreenImage part = ToScreenImage(*image, source_.format);
  for (int y = 0; y < part.height; ++y) {
    const std::size_t to = (static_cast<std::size_t>(y0 - top + y) * width + (x0 - left)) * 3;
    std::copy_n(part.rgb.begin() + static_cast<std::ptrdiff_t>(y) * part.width * 3, part.width * 3,
                area.rgb.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return area;
}

std::unique_ptr<PointerPick> X11Desktop::OpenPointerPick() {
  return std::make_unique<X11PointerPick>();
}

}  // namespace x11

}  // namespace velmor::platform
