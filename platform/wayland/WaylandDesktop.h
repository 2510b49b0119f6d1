#pragma once

#include <memory>
#include <optional>

#include "platform/Desktop.h"
#include "platform/wayland/ScreenCopy.h"
#include "platform/wayland/WaylandGlobals.h"

struct zwlr_virtual_pointer_v1;

namespace velmor::platform::wayland {

// The desktop of a wlroots compositor, through a connection of its own: a virtual pointer of
// ours moves and clicks, screen copies read the pixels. Screen points are the logical pixels of
// the output layout, from the top-left corner of the box around all outputs. Use each object
// from one thread.
//
// Wayland tells no client where the pointer is or whether the user holds a button: the cursor
// position is the one we set last, and the button is the one we hold. A probe near that
// position moves the pointer aside for the copy (see ReadPixel). A request the compositor
// refuses, or a connection it closes, throws SuiteError: a game must stop rather than click or
// read blind.
class WaylandDesktop final : public Desktop {
 public:
  // Throws SuiteError when no compositor answers or it lacks a protocol the desktop needs.
  WaylandDesktop();
  ~WaylandDesktop() override;
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  bool ButtonHeld() override;
  void SleepMs(unsigned milliseconds) override;
  // 0 outside every output; throws SuiteError when the compositor refuses the copy.
  std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) override;
  ScreenImage CaptureScreen() override;
  // A copy of just the rectangle from each output it lies on, the pointer stepped aside as for
  // ReadPixel; black where no output is.
  ScreenImage CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) override;
  bool KnowsPointer() const override { return false; }
  // A layer surface over the output; throws SuiteError when the compositor has no layer shell.
  std::unique_ptr<PointerPick> OpenPointerPick() override;
  // Layer surfaces over the outputs: a window cannot cover the screen or stay on top here.
  // Throws SuiteError when the compositor has no layer shell.
  std::unique_ptr<ScreenOverlay> OpenScreenOverlay() override;

 private:
  struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  void Move(Point point, const OutputLayout& layout);
  void Button(bool pressed);
  void Flush();

  WaylandGlobals globals_;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  ScreenCopy pixel_copy_{globals_};
  ScreenCopy screen_copy_{globals_};
  ScreenCopy area_copy_{globals_};
  std::optional<Point> cursor_;
  bool button_held_ = false;
};

}  // namespace velmor::platform::wayland
