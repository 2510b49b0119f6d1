#pragma once

#include <windows.h>

#include <vector>

#include "platform/PointerPick.h"

namespace velmor::platform::win32 {

// A pick through low-level mouse and keyboard hooks: the system hands every button and key
// event to this thread first, and the hook keeps buttons, Esc and the space bar from the window
// under the pointer (moves pass on, so the cursor follows the hand). The hooks are served while
// the thread that began the pick pumps its messages, as a window's thread always does.
class Win32PointerPick final : public PointerPick {
 public:
  Win32PointerPick() = default;
  ~Win32PointerPick() override;
  Win32PointerPick(const Win32PointerPick&) = delete;
  Win32PointerPick& operator=(const Win32PointerPick&) = delete;

  bool Begin() override;
  std::vector<PickInput> TakeInput() override;
  void End() override;
  bool active() const override { return mouse_hook_ != nullptr; }

 private:
  static LRESULT CALLBACK MouseProcedure(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK KeyboardProcedure(int code, WPARAM message, LPARAM data);
  // Whether the event is the pick's own (and must not pass on).
  bool OnMouse(WPARAM message, const MSLLHOOKSTRUCT& event);
  bool OnKey(WPARAM message, const KBDLLHOOKSTRUCT& event);

  HHOOK mouse_hook_ = nullptr;
  HHOOK keyboard_hook_ = nullptr;
  std::vector<PickInput> inputs_;
  bool left_down_ = false;
  bool right_down_ = false;
  POINT press_{};
};

}  // namespace velmor::platform::win32
