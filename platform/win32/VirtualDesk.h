#pragma once

#include <algorithm>
#include <cstdint>

namespace velmor::platform::win32 {

// The virtual desktop: every monitor's rectangle in one, its origin at the top-left corner of
// the leftmost and topmost monitor (negative when a monitor lies left of or above the primary).
struct VirtualDesk {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The absolute coordinate SendInput takes with MOUSEEVENTF_VIRTUALDESK: 0 .. 65535 across the
// virtual desktop. The system maps it back as origin + value * extent / 65536, cut down, so the
// value is rounded up to land on the pixel itself; points outside are held at the edge.
inline std::int32_t NormaliseToDesk(int pixel, int origin, int extent) {
  if (extent <= 0) return 0;
  const long long offset = std::clamp<long long>(pixel - static_cast<long long>(origin), 0,
                                                 static_cast<long long>(extent) - 1);
  return static_cast<std::int32_t>(
      std::min<long long>((offset * 65536 + extent - 1) / extent, 65535));
}

}  // namespace velmor::platform::win32
