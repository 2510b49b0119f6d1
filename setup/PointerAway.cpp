#include "setup/PointerAway.h"

#include <algorithm>
#include <ranges>
#include <span>

namespace velmor::setup {

std::uint32_t ReadWithPointerAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away) {
  desktop.SetCursorPos(away.x, away.y);
  desktop.SleepMs(kPointerSettleMs);
  return ScreenProbe(desktop, point.x, point.y);
}

bool PointerOverNumbers(const FieldTable& fields, std::int32_t x, std::int32_t y, int margin) {
  const auto numbers = std::span(fields).first(kNumberFieldCount);
  const auto [left, right] = std::ranges::minmax(numbers | std::views::transform(&FieldPoint::x));
  const auto [top, bottom] = std::ranges::minmax(numbers | std::views::transform(&FieldPoint::y));
  return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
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
