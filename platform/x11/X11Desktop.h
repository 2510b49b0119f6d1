#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/x11/CursorDrawing.h"
#include "platform/x11/ScreenGrab.h"

namespace velmor::platform::x11 {

// The desktop of the X server named by DISPLAY, through a connection of its own. Use each
// object from one thread.
//
// A request the server refuses gives the documented fallback (0, no cursor, false) or a
// SuiteError, never the end of the process. Losing the connection itself is different: Xlib's
// I/O error handler must not return, so when the server goes away the process ends (status 1,
// Xlib's message on stderr). Without a screen none of the programs can do anything.
class X11Desktop final : public Desktop {
 public:
  // Throws SuiteError when the display cannot be opened, lacks the XTEST extension or shows no
  // true colours.
  X11Desktop();
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  bool ButtonHeld() override;
  void SleepMs(unsigned milliseconds) override;
  std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) override;
  ScreenImage CaptureScreen() override;
  // Just the rectangle, through the protocol; the server's copies hold no cursor.
  ScreenImage CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) override;
  std::unique_ptr<PointerPick> OpenPointerPick() override;

  // The cursor shape and the pointer, when the server can tell them.
  std::optional<CursorSnapshot> ReadCursorSnapshot();
  Display* display() const { return display_; }
  // The screen as opened (its size may have changed since).
  const ScreenSource& screen_source() const { return source_; }

 private:
  struct PointerState {
    int x = 0;  // on the root window
    int y = 0;
    unsigned buttons = 0;  // the button masks held
  };
  std::optional<PointerState> QueryPointer();
  void FakeButton(bool pressed);
  std::string Name() const;

  Display* display_ = nullptr;
  int screen_ = 0;
  Window root_ = 0;
  ScreenSource source_;
  // Kept from capture to capture; none when the server has no shared memory extension.
  std::unique_ptr<SharedMemoryGrabber> grabber_;
  bool has_cursor_image_ = false;
};

}  // namespace velmor::platform::x11
