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
  const auto numbers = std::span(fields).first(kNumberFieldCount);
  const auto [leftmost, rightmost] = std::ranges::minmax_element(numbers, {}, &FieldPoint::x);
  const auto [topmost, bottommost] = std::ranges::minmax_element(numbers, {}, &FieldPoint::y);
  return x >= leftmost->x - margin && x <= rightmost->x + margin && y >= topmost->y - margin &&
         y <= bottommost->y + margin;
}

PointerReadings ReadOnAndAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away) {
  PointerReadings readings;
  desktop.SetCursorPos(point.x, point.y);
  desktop.SleepMs(kPointerSettleMs);
  readings.on = ScreenProbe(desktop, point.x, point.y);
  readings.away = ReadWithPointerAway(desktop, point, away);
  desktop.SetCursorPos(point.x, point.y);
  return readings;
}

}  // namespace velmor::setup
