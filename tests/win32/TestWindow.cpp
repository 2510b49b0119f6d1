#include "TestWindow.h"

#include <windowsx.h>

#include <stdexcept>

namespace velmor::testing {
namespace {

constexpr const wchar_t* kClassName = L"VelmorWin32TestWindow";

}  // namespace

COLORREF TestWindow::ColourAt(int x, int y) {
  const bool right = x >= kWidth / 2, lower = y >= kHeight / 2;
  if (!lower) return right ? kRed : kWhite;
  return right ? kGrey : kBlue;
}

TestWindow::TestWindow() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &TestWindow::Procedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  ::RegisterClassW(&window_class);  // fails harmlessly when a test made it before
  window_ = ::CreateWindowExW(WS_EX_TOPMOST, kClassName, L"velmor test window",
                              WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth, kHeight, nullptr, nullptr,
                              window_class.hInstance, this);
  if (!window_) throw std::runtime_error("cannot create the test window");
  ::UpdateWindow(window_);
}

TestWindow::~TestWindow() {
  ::DestroyWindow(window_);
}

LRESULT CALLBACK TestWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(window, &paint);
      for (int quarter = 0; quarter < 4; ++quarter) {
        const int x = (quarter % 2) * kWidth / 2, y = (quarter / 2) * kHeight / 2;
        RECT area{x, y, x + kWidth / 2, y + kHeight / 2};
        HBRUSH brush = ::CreateSolidBrush(ColourAt(x, y));
        ::FillRect(dc, &area, brush);
        ::DeleteObject(brush);
      }
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (self)
        self->clicks_.push_back(
            {message == WM_LBUTTONDOWN, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(limit.count());
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (condition()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace velmor::testing
