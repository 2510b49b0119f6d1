#include "runner/TableAutomation.h"

namespace velmor::runner {

namespace {

void Click(platform::Desktop& desktop) {
  desktop.LeftButtonDown();
  desktop.LeftButtonUp();
}

void MoveTo(platform::Desktop& desktop, const FieldPoint& point) {
  desktop.SetCursorPos(point.x, point.y);
}

}  // namespace

void PlaceBet(platform::Desktop& desktop, const FieldTable& fields, std::uint16_t count,
              std::uint16_t field) {
  MoveTo(desktop, fields[kChipOneField]);
  Click(desktop);
  desktop.SleepMs(1);
  for (unsigned i = 0; i < count; ++i) {
    if (field <= kLastBetTarget) MoveTo(desktop, fields[field]);
    Click(desktop);
    desktop.SleepMs(1);
  }
}

void SpinWheel(platform::Desktop& desktop, const FieldTable& fields) {
  MoveTo(desktop, fields[kSpinField]);
  Click(desktop);
}

}  // namespace velmor::runner
