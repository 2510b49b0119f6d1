#include "platform/win32/Win32Desktop.h"

#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include <optional>

#include "base/SuiteError.h"

namespace velmor::platform {
namespace win32 {
namespace {

// Normalised absolute coordinate (0 .. 65535 over the primary screen) that maps back to pixel.
LONG Normalised(LONG pixel, int extent) {
  if (extent <= 0) return 0;
  return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + extent - 1) / extent);
}

// The button event carries the position with it, so that it lands where this desktop put the
// cursor even when moves are still on their way (Wine can report a stale position for a while
// after SetCursorPos on a busy machine, and delivered clicks there).
void SendButton(DWORD flags, std::optional<POINT> at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  POINT point{};
  if (at || ::GetCursorPos(&point)) {
    if (at) point = *at;
    input.mi.dx = Normalised(point.x, ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(point.y, ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  ::SendInput(1, &input, sizeof input);
}

// The window device context of the desktop window: the whole screen in screen coordinates.
class DesktopDc {
 public:
  DesktopDc() : window_(::GetDesktopWindow()), dc_(::GetWindowDC(window_)) {}
  ~DesktopDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  DesktopDc(const DesktopDc&) = delete;
  DesktopDc& operator=(const DesktopDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A 32-bit top-down bitmap selected into a memory context of its own.
class MemoryBitmap {
 public:
  MemoryBitmap(HDC compatible_with, int width, int height)
      : dc_(::CreateCompatibleDC(compatible_with)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (dc_) bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_) previous_ = ::SelectObject(dc_, bitmap_);
  }
  ~MemoryBitmap() {
    if (previous_) ::SelectObject(dc_, previous_);
    if (bitmap_) ::DeleteObject(bitmap_);
    if (dc_) ::DeleteDC(dc_);
  }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;

  bool ok() const { return previous_ != nullptr && bits_ != nullptr; }
  HDC dc() const { return dc_; }
  const std::uint8_t* bits() const { return static_cast<const std::uint8_t*>(bits_); }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

// The shown cursor drawn with its hot spot at the pointer. No cursor is no error.
void DrawCursorInto(HDC dc) {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  if (!::GetCursorInfo(&cursor) || !(cursor.flags & CURSOR_SHOWING) || !cursor.hCursor) return;
  ICONINFO icon{};
  if (!::GetIconInfo(cursor.hCursor, &icon)) return;
  // GetIconInfo hands out copies of the shape's bitmaps; the shape itself is only borrowed.
  if (icon.hbmMask) ::DeleteObject(icon.hbmMask);
  if (icon.hbmColor) ::DeleteObject(icon.hbmColor);
  ::DrawIconEx(dc, cursor.ptScreenPos.x - static_cast<int>(icon.xHotspot),
               cursor.ptScreenPos.y - static_cast<int>(icon.yHotspot), cursor.hCursor, 0, 0, 0,
               nullptr, DI_NORMAL);
}

}  // namespace

Win32Desktop::Win32Desktop() : fine_timer_(::timeBeginPeriod(1) == TIMERR_NOERROR) {}

Win32Desktop::~Win32Desktop() {
  if (fine_timer_) ::timeEndPeriod(1);
}

void Win32Desktop::SetCursorPos(std::int32_t x, std::int32_t y) {
  if (::SetCursorPos(x, y)) placed_ = POINT{x, y};
}

bool Win32Desktop::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  POINT point{};
  if (!::GetCursorPos(&point)) return false;
  x = point.x;
  y = point.y;
  return true;
}

void Win32Desktop::LeftButtonDown() {
  SendButton(MOUSEEVENTF_LEFTDOWN, placed_);
}

void Win32Desktop::LeftButtonUp() {
  SendButton(MOUSEEVENTF_LEFTUP, placed_);
}

bool Win32Desktop::ButtonHeld() {
  // The high bit is the button's state now, whatever window has the input.
  for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
    if (::GetAsyncKeyState(button) & 0x8000) return true;
  }
  return false;
}

void Win32Desktop::SleepMs(unsigned milliseconds) {
  ::Sleep(milliseconds);
}

std::uint32_t Win32Desktop::ReadPixel(std::int32_t x, std::int32_t y) {
  DesktopDc screen;
  if (!screen.get()) return 0;
  const COLORREF colour = ::GetPixel(screen.get(), x, y);
  return colour == CLR_INVALID ? 0 : static_cast<std::uint32_t>(colour);
}

ScreenImage Win32Desktop::CaptureScreen() {
  DesktopDc screen;
  if (!screen.get()) throw SuiteError("Cannot read the screen");
  const int width = ::GetDeviceCaps(screen.get(), HORZRES);
  const int height = ::GetDeviceCaps(screen.get(), VERTRES);
  if (width <= 0 || height <= 0) throw SuiteError("Cannot read the screen");
  MemoryBitmap picture(screen.get(), width, height);
  if (!picture.ok() || !::BitBlt(picture.dc(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY))
    throw SuiteError("Cannot read the screen");
  DrawCursorInto(picture.dc());
  ::GdiFlush();

  ScreenImage image;
  image.width = width;
  image.height = height;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  image.rgb.resize(pixels * 3);
  const std::uint8_t* bgrx = picture.bits();
  std::uint8_t* rgb = image.rgb.data();
  for (std::size_t i = 0; i < pixels; ++i, bgrx += 4, rgb += 3) {
    rgb[0] = bgrx[2];
    rgb[1] = bgrx[1];
    rgb[2] = bgrx[0];
  }
  return image;
}

}  // namespace win32

std::unique_ptr<Desktop> OpenSystemDesktop() {
  return std::make_unique<win32::Win32Desktop>();
}

}  // namespace velmor::platform
