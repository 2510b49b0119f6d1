#include "setup/PointerAway.h"

namespace velmor::setup {

std::uint32_t ReadWithPointerAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away) {
  desktop.SetCursorPos(away.x, away.y);
  desktop.SleepMs(kPointerSettleMs);
  return ScreenProbe(desktop, point.x, point.y);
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
