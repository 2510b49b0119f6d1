#pragma once

#include <cstdint>

#include "platform/Desktop.h"
#include "platform/ScreenProbe.h"
#include "shared/FieldTable.h"

namespace velmor::setup {

// Time a table gets to redraw after the pointer moved, before a point is read: a page lights or
// unlights the field under the pointer on its next frame, and the reader too gives it a whole
// scan step.
inline constexpr unsigned kPointerSettleMs = 120;

// The colour at `point` with the pointer resting on `away` (the banner spot), so that a table
// that lights the field under the pointer shows the field as it is. The pointer stays on `away`.
std::uint32_t ReadWithPointerAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away);

// Whether the pointer at (x, y) is over the number fields (the box of their set points with a
// margin of `margin`), where a page may light a field under it. False while no number is set.
bool PointerOverNumbers(const FieldTable& fields, std::int32_t x, std::int32_t y, int margin);

// One point read with the pointer on it and with the pointer off it.
struct PointerReadings {
  std::uint32_t on = 0;
  std::uint32_t away = 0;
  // Lit only while the pointer is on it: the table lights the field under the pointer.
  bool LitOnlyUnderPointer() const { return IsLitColour(on) && !IsLitColour(away); }
};

// Reads `point` with the pointer on it, then with the pointer on `away`, each after the table
// had time to redraw, and puts the pointer back where it was before (on `point` when the
// desktop cannot say).
PointerReadings ReadOnAndAway(platform::Desktop& desktop, FieldPoint point, FieldPoint away);

}  // namespace velmor::setup
