#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/PointerPick.h"

namespace velmor::platform::x11 {

// A pick through an active grab of pointer and keyboard on the root window, on a connection of
// its own so that its events never mix with those of the desktop's requests. With owner_events
// off every button and key event comes to this connection while the grab lasts, whichever
// window lies under the pointer.
class X11PointerPick final : public PointerPick {
 public:
  // Throws SuiteError when the display cannot be opened.
  X11PointerPick();
  ~X11PointerPick() override;
  X11PointerPick(const X11PointerPick&) = delete;
  X11PointerPick& operator=(const X11PointerPick&) = delete;

  bool Begin() override;
  std::vector<PickInput> TakeInput() override;
  void End() override;
  bool active() const override { return active_; }

 private:
  void DiscardEvents();

  Display* display_ = nullptr;
  Window root_ = 0;
  Cursor crosshair_ = 0;
  bool active_ = false;
  bool left_down_ = false;
  bool right_down_ = false;
  int press_x_ = 0;
  int press_y_ = 0;
};

}  // namespace velmor::platform::x11
