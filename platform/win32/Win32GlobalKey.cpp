// The stop key on Windows: a hot key registered for a message-only window of our own, so that
// WM_HOTKEY reaches its window procedure whoever runs the message loop.
#include <windows.h>

#include <memory>

#include "platform/GlobalKey.h"

namespace velmor::platform {

namespace {

constexpr int kHotKeyId = 1;
const wchar_t kWindowClass[] = L"VelmorStopKey";

class Win32GlobalKey final : public GlobalKey {
 public:
  Win32GlobalKey() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &Win32GlobalKey::WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    RegisterClassW(&window_class);  // fails harmlessly when a second object registers again
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              window_class.hInstance, nullptr);
    if (window_ != nullptr)
      SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Win32GlobalKey() override {
    Release();
    if (window_ != nullptr) DestroyWindow(window_);
  }
  Win32GlobalKey(const Win32GlobalKey&) = delete;
  Win32GlobalKey& operator=(const Win32GlobalKey&) = delete;

  bool ok() const { return window_ != nullptr; }

  bool Grab(HotKey key) override {
    Release();
    const UINT modifiers =
        MOD_NOREPEAT | (key == HotKey::kPause ? 0u : UINT{MOD_CONTROL | MOD_ALT});
    const UINT virtual_key = key == HotKey::kPause ? VK_PAUSE : 'S';
    // Fails when another program has registered the same key.
    held_ = RegisterHotKey(window_, kHotKeyId, modifiers, virtual_key) != 0;
    pressed_ = false;
    return held_;
  }

  void Release() override {
    if (!held_) return;
    UnregisterHotKey(window_, kHotKeyId);
    held_ = false;
  }

  bool TakePress() override {
    MSG message;
    while (PeekMessageW(&message, window_, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) pressed_ = true;
    const bool pressed = pressed_ && held_;
    pressed_ = false;
    return pressed;
  }

  int EventDescriptor() const override { return -1; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_HOTKEY) {
      auto* self = reinterpret_cast<Win32GlobalKey*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self != nullptr) self->pressed_ = true;
      return 0;
    }
    return DefWindowProcW(window, message, w, l);
  }

  HWND window_ = nullptr;
  bool held_ = false;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<GlobalKey> OpenSystemGlobalKey() {
  auto key = std::make_unique<Win32GlobalKey>();
  if (!key->ok()) return nullptr;
  return key;
}

}  // namespace velmor::platform
