#include "platform/win32/Win32Desktop.h"

#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include <algorithm>
#include <optional>

#include "base/SuiteError.h"
#include "platform/win32/VirtualDesk.h"
#include "platform/win32/Win32PointerPick.h"

namespace velmor::platform {
namespace win32 {
namespace {

VirtualDesk CurrentVirtualDesk() {
  return {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
          ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Coordinates in physical pixels on every monitor, whatever its scaling: without this the
// system scales a program's points, and the point the setup tool stores would not be the pixel
// that the runner clicks and the reader probes. Qt's windows ask for the same; a program
// without a window (the hidden reader) has to ask itself. The programs' manifest declares the
// same (packaging/windows), so this only counts for a build without it, the tests among them.
// Asked through the loader, since older systems have only the plain call.
void DeclarePerMonitorDpiAwareness() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto set_context = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  if (set_context == nullptr) {
    ::SetProcessDPIAware();
    return;
  }
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; refused harmlessly when Qt has set it already.
  set_context(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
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
    const VirtualDesk desk = CurrentVirtualDesk();
    input.mi.dx = NormaliseToDesk(point.x, desk.left, desk.width);
    input.mi.dy = NormaliseToDesk(point.y, desk.top, desk.height);
    input.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  }
  ::SendInput(1, &input, sizeof input);
}

// The device context of the screen: every monitor, in screen coordinates (negative left of
// and above the primary monitor).
class DesktopDc {
 public:
  DesktopDc() : dc_(::GetDC(nullptr)) {}
  ~DesktopDc() {
    if (dc_) ::ReleaseDC(nullptr, dc_);
  }
  DesktopDc(const DesktopDc&) = delete;
  DesktopDc& operator=(const DesktopDc&) = delete;
  HDC get() const { return dc_; }

 private:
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

// The shown cursor drawn with its hot spot at the pointer, in a picture whose top-left corner
// is the screen point origin. No cursor is no error.
void DrawCursorInto(HDC dc, POINT origin) {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  if (!::GetCursorInfo(&cursor) || !(cursor.flags & CURSOR_SHOWING) || !cursor.hCursor) return;
  ICONINFO icon{};
  if (!::GetIconInfo(cursor.hCursor, &icon)) return;
  // GetIconInfo hands out copies of the shape's bitmaps; the shape itself is only borrowed.
  if (icon.hbmMask) ::DeleteObject(icon.hbmMask);
  if (icon.hbmColor) ::DeleteObject(icon.hbmColor);
  ::DrawIconEx(dc, cursor.ptScreenPos.x - origin.x - static_cast<int>(icon.xHotspot),
               cursor.ptScreenPos.y - origin.y - static_cast<int>(icon.yHotspot), cursor.hCursor, 0,
               0, 0, nullptr, DI_NORMAL);
}

}  // namespace

Win32Desktop::Win32Desktop() : fine_timer_(::timeBeginPeriod(1) == TIMERR_NOERROR) {
  DeclarePerMonitorDpiAwareness();
}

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
  const VirtualDesk desk = CurrentVirtualDesk();
  const int width = desk.width;
  const int height = desk.height;
  if (width <= 0 || height <= 0) throw SuiteError("Cannot read the screen");
  MemoryBitmap picture(screen.get(), width, height);
  if (!picture.ok() ||
      !::BitBlt(picture.dc(), 0, 0, width, height, screen.get(), desk.left, desk.top, SRCCOPY))
    throw SuiteError("Cannot read the screen");
  DrawCursorInto(picture.dc(), POINT{desk.left, desk.top});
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

ScreenImage Win32Desktop::CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                                      std::int32_t height) {
  ScreenImage image = BlackImage(width, height);
  if (image.rgb.empty()) return image;
  // Only the part on the virtual desktop is copied: beyond it a copy gives no defined colour.
  const VirtualDesk desk = CurrentVirtualDesk();
  const std::int64_t x0 = std::max<std::int64_t>(left, desk.left);
  const std::int64_t y0 = std::max<std::int64_t>(top, desk.top);
  const std::int64_t x1 =
      std::min<std::int64_t>(std::int64_t{left} + width, std::int64_t{desk.left} + desk.width);
  const std::int64_t y1 =
      std::min<std::int64_t>(std::int64_t{top} + height, std::int64_t{desk.top} + desk.height);
  if (x0 >= x1 || y0 >= y1) return image;
  const int part_width = static_cast<int>(x1 - x0);
  const int part_height = static_cast<int>(y1 - y0);
  DesktopDc screen;
  if (!screen.get()) throw SuiteError("Cannot read the screen");
  MemoryBitmap picture(screen.get(), part_width, part_height);
  if (!picture.ok() || !::BitBlt(picture.dc(), 0, 0, part_width, part_height, screen.get(),
                                 static_cast<int>(x0), static_cast<int>(y0), SRCCOPY))
    throw SuiteError("Cannot read the screen");
  ::GdiFlush();
  const std::uint8_t* bgrx = picture.bits();
  for (int y = 0; y < part_height; ++y) {
    std::uint8_t* rgb =
        &image.rgb[(static_cast<std::size_t>(y0 - top + y) * width + (x0 - left)) * 3];
    for (int x = 0; x < part_width; ++x, bgrx += 4, rgb += 3) {
      rgb[0] = bgrx[2];
      rgb[1] = bgrx[1];
      rgb[2] = bgrx[0];
    }
  }
  return image;
}

std::unique_ptr<PointerPick> Win32Desktop::OpenPointerPick() {
  return std::make_unique<Win32PointerPick>();
}

}  // namespace win32

std::unique_ptr<Desktop> OpenSystemDesktop() {
  return std::make_unique<win32::Win32Desktop>();
}

}  // namespace velmor::platform
