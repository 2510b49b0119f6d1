#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/fake/FakePointerPick.h"
#include "platform/fake/FakeScreenOverlay.h"

namespace velmor::platform {

// A virtual screen with a cursor and a log of what was done to it, for tests of the logic
// above the desktop layer. Like a real cursor, the fake one stays on the screen; the screen
// starts black.
class FakeDesktop : public Desktop {
 public:
  struct Event {
    enum Kind { kMove, kDown, kUp, kSleep, kProbe, kCapture } kind;
    std::int32_t x = 0;  // cursor position at the event (ms for kSleep)
    std::int32_t y = 0;
    bool operator==(const Event&) const = default;
  };

  FakeDesktop(int width = 1920, int height = 1080);

  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  bool ButtonHeld() override;
  bool KnowsPointer() const override { return knows_pointer; }
  void SleepMs(unsigned milliseconds) override;
  std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) override;
  ScreenImage CaptureScreen() override;
  // The painted pixels of the rectangle (logged as a kCapture), black off the screen.
  ScreenImage CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) override;
  // Every pick opened here is `pick`, so the test drives it.
  std::unique_ptr<PointerPick> OpenPointerPick() override;
  // With offers_overlay, every overlay opened here is `overlay`; else none, as on X11.
  std::unique_ptr<ScreenOverlay> OpenScreenOverlay() override;

  // Test side.
  void SetPixel(int x, int y, std::uint32_t colour);  // colour as ReadPixel gives it
  void FillRect(int x, int y, int w, int h, std::uint32_t colour);
  const std::vector<Event>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Points where a full click (down then up) happened, in order.
  std::vector<std::pair<std::int32_t, std::int32_t>> Clicks() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Called after each click, with its point (a test can light a field when "spin" is clicked).
  std::function<void(std::int32_t, std::int32_t)> on_click;
  // What a read of a point on the screen gives, from the painted colour there: a test can light
  // the spot under the pointer as hover pages do, or change the colour with every read.
  std::function<std::uint32_t(std::int32_t x, std::int32_t y, std::uint32_t painted)> on_read;
  FakePointerPick pick;
  // False plays a desktop where a window of the program's own can cover the screen.
  bool offers_overlay = false;
  FakeScreenOverlay overlay;  // its size is the screen's
  // False plays a desktop that cannot see the user's pointer.
  bool knows_pointer = true;

 private:
  int width_;
  int height_;
  std::int32_t cursor_x_ = 0;
  std::int32_t cursor_y_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<Event> events_;
  bool held_ = false;  // between LeftButtonDown and LeftButtonUp
};

}  // namespace velmor::platform
