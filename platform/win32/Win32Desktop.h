#pragma once

#include <windows.h>

#include <optional>

#include "platform/Desktop.h"

namespace velmor::platform::win32 {

// The desktop of the interactive Windows session. While one exists, the system timer runs at
// 1 ms: Sleep and the window timers keep their 1-2 ms intervals instead of the default 15.6 ms.
class Win32Desktop final : public Desktop {
 public:
  Win32Desktop();
  ~Win32Desktop() override;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  bool ButtonHeld() override;
  void SleepMs(unsigned milliseconds) override;
  std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) override;
  // Every monitor (the virtual desktop, its top-left corner at the picture's) with the cursor
  // shape drawn in, its hot spot at the pointer.
  ScreenImage CaptureScreen() override;
  // Just the rectangle (BitBlt copies hold no cursor), black off the virtual desktop.
  ScreenImage CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) override;
  std::unique_ptr<PointerPick> OpenPointerPick() override;

 private:
  bool fine_timer_ = false;
  // Where this desktop last put the cursor: the left button is pressed there.
  std::optional<POINT> placed_;
};

}  // namespace velmor::platform::win32
