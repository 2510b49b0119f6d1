#include "setup/PointerAway.h"

#include <algorithm>
#include <span>

namespace velmor::setup {

std::uint32_t ReadWithPointerAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away) {
  desktop.SetCursorPos(away.x, away.y);
  desktop.SleepMs(kPointerSettleMs);
  return ScreenProbe(desktop, point.x, point.y);
}

bool PointerOverNumbers(const FieldTable& fields, std::int32_t x, std::int32_t y, int margin) {
  // An unset point (0, 0) is no place on the table: it would stretch the box to the corner.
  bool any = false;
  // Wide enough for a margin around points at the ends of their range.
  std::int64_t left = 0;
  std::int64_t right = 0;
  std::int64_t top = 0;
  std::int64_t bottom = 0;
  for (const FieldPoint& point : std::span(fields).first(kNumberFieldCount)) {
    if (point == FieldPoint{}) continue;
    left = any ? std::min<std::int64_t>(left, point.x) : point.x;
    right = any ? std::max<std::int64_t>(right, point.x) : point.x;
    top = any ? std::min<std::int64_t>(top, point.y) : point.y;
    bottom = any ? std::max<std::int64_t>(bottom, point.y) : point.y;
    any = true;
  }
  return any && x >= left - margin && x <= right + margin && y >= top - margin &&
         y <= bottom + margin;
}

// The look is the tool's own: the pointer goes back where the user left it (onto the point
// when the desktop cannot say where that was).
PointerReadings ReadOnAndAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away) {
  std::int32_t x = point.x;
  std::int32_t y = point.y;
  if (!desktop.GetCursorPos(x, y)) {
    x = point.x;
    y = point.y;
  }
  PointerReadings readings;
  desktop.SetCursorPos(point.x, point.y);
  desktop.SleepMs(kPointerSettleMs);
  readings.on = ScreenProbe(desktop, point.x, point.y);
  readings.away = ReadWithPointerAway(desktop, point, away);
  desktop.SetCursorPos(x, y);
  return readings;
}

}  // namespace velmor::setup
