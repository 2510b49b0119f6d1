#include "platform/win32/Win32PointerPick.h"

namespace velmor::platform::win32 {
namespace {

// A hook procedure gets no pointer of ours: the pick under way on this thread. Hooks are called
// on the thread that set them, and one pick at a time runs per thread.
thread_local Win32PointerPick* active_pick = nullptr;

}  // namespace

Win32PointerPick::~Win32PointerPick() {
  End();
}

bool Win32PointerPick::Begin() {
  if (active()) return true;
  if (active_pick != nullptr) return false;  // another pick of this thread holds the hooks
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  mouse_hook_ = ::SetWindowsHookExW(WH_MOUSE_LL, &MouseProcedure, module, 0);
  if (mouse_hook_ == nullptr) return false;
  keyboard_hook_ = ::SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardProcedure, module, 0);
  if (keyboard_hook_ == nullptr) {
    ::UnhookWindowsHookEx(mouse_hook_);
    mouse_hook_ = nullptr;
    return false;
  }
  active_pick = this;
  inputs_.clear();
  left_down_ = false;
  right_down_ = false;
  return true;
}

std::vector<PickInput> Win32PointerPick::TakeInput() {
  std::vector<PickInput> taken;
  taken.swap(inputs_);
  return taken;
}

void Win32PointerPick::End() {
  if (!active()) return;
  ::UnhookWindowsHookEx(keyboard_hook_);
  ::UnhookWindowsHookEx(mouse_hook_);
  keyboard_hook_ = nullptr;
  mouse_hook_ = nullptr;
  if (active_pick == this) active_pick = nullptr;
  inputs_.clear();
}

LRESULT CALLBACK Win32PointerPick::MouseProcedure(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && active_pick != nullptr &&
      active_pick->OnMouse(message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(data))) {
    return 1;
  }
  return ::CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK Win32PointerPick::KeyboardProcedure(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && active_pick != nullptr &&
      active_pick->OnKey(message, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data))) {
    return 1;
  }
  return ::CallNextHookEx(nullptr, code, message, data);
}

// Buttons are the pick's and never reach a window; a click is reported when the button is up
// again, so that the release too has been kept from the page once the pick ends.
bool Win32PointerPick::OnMouse(WPARAM message, const MSLLHOOKSTRUCT& event) {
  switch (message) {
    case WM_MOUSEMOVE: {
      const PickInput move{PickInput::kMove, event.pt.x, event.pt.y};
      if (!inputs_.empty() && inputs_.back().kind == PickInput::kMove) {
        inputs_.back() = move;  // only the latest position matters
      } else {
        inputs_.push_back(move);
      }
      return false;
    }
    case WM_LBUTTONDOWN:
      left_down_ = true;
      press_ = event.pt;
      return true;
    case WM_LBUTTONUP:
      if (left_down_) inputs_.push_back({PickInput::kClick, press_.x, press_.y});
      left_down_ = false;
      return true;
    case WM_RBUTTONDOWN:
      right_down_ = true;
      return true;
    case WM_RBUTTONUP:
      if (right_down_) inputs_.push_back({PickInput::kCancel, event.pt.x, event.pt.y});
      right_down_ = false;
      return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      return true;
    default:
      return false;  // the wheel scrolls the page, as the user expects
  }
}

bool Win32PointerPick::OnKey(WPARAM message, const KBDLLHOOKSTRUCT& event) {
  if (event.vkCode != VK_ESCAPE && event.vkCode != VK_SPACE) return false;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    inputs_.push_back({event.vkCode == VK_ESCAPE ? PickInput::kCancel : PickInput::kSkip, 0, 0});
  }
  return true;
}

}  // namespace velmor::platform::win32
