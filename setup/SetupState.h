#pragma once

#include <cstdint>

#include "shared/FieldTable.h"

namespace velmor::setup {

// Everything the setup tool remembers between two events.
struct SetupState {
  std::uint8_t selected_field = 0;  // chosen by the field buttons; never checked against 0 .. 47
  std::uint8_t active_field = 0;    // the selection as it stood at the last tick
  FieldTable fields{};              // the tool's own copy of the 48 points
  FieldPoint current_point{};       // where the tool last put the pointer
  std::uint32_t last_colour = 0;    // colour of the last probe
  bool coordinates_loaded = false;  // the first read from the store has been done
  bool write_requested = false;     // the next tick writes all 96 coordinates to the store
};

}  // namespace velmor::setup
