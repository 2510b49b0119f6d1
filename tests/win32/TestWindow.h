#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

namespace velmor::testing {

// A topmost window without a frame that the test paints itself: four quarters in white, red,
// blue and grey. It logs the left-button messages it receives, in client coordinates.
class TestWindow {
 public:
  struct Click {
    bool down;
    int x;
    int y;
    bool operator==(const Click&) const = default;
  };
  static constexpr int kLeft = 200, kTop = 150, kWidth = 400, kHeight = 300;
  static constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                            kBlue = RGB(0, 0, 255), kGrey = RGB(128, 128, 128);

  TestWindow();
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // The colour painted at a client point.
  static COLORREF ColourAt(int x, int y);

  const std::vector<Click>& clicks() const { return clicks_; }
  HWND handle() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;
  std::vector<Click> clicks_;
};

// Serves this thread's messages until the condition holds or the time is up; true when it held.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace velmor::testing
