#pragma once

#include <string>

namespace velmor::platform {

// Where this user's programs keep data of their own that is no setting (the game logs), as
// UTF-8: $XDG_STATE_HOME, or ~/.local/state when that is unset or not absolute; on Windows the
// user's local application data (%LOCALAPPDATA%). Empty when the system tells no such place.
std::string UserStateFolder();

}  // namespace velmor::platform
