#pragma once

namespace velmor::testing {

// Presses and lets go the key of this keysym name ("Pause") through XTest, on a connection of
// its own, as the keyboard would. False when there is no display or no such key.
bool TapKey(const char* keysym_name);

}  // namespace velmor::testing
