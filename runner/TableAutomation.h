#pragma once

#include <cstdint>

#include "platform/Desktop.h"
#include "shared/FieldTable.h"

namespace velmor::runner {

// Selects the chip of value 1 (field 45), then clicks the target count times. A target outside
// the bet fields 0 .. 42 moves nothing, so the click lands where the cursor is.
void PlaceBet(platform::Desktop& desktop, const FieldTable& fields, std::uint16_t count,
              std::uint16_t field);

// Clicks the spin button (field 43).
void SpinWheel(platform::Desktop& desktop, const FieldTable& fields);

}  // namespace velmor::runner
