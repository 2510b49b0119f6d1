#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::platform {

// Where the OS has no start-up show mode (X11), a program of the suite that is to run without a
// window is told so by this first argument.
inline constexpr const char* kHiddenSwitch = "hidden";

// The arguments that come first when a program is started with show_mode: the hidden switch
// where the OS cannot pass the mode itself, else none.
std::vector<std::string> ShowModeArguments(std::uint16_t show_mode);

// Whether this program was started hidden: the show mode it was started with on Windows, the
// hidden switch as its first argument elsewhere.
bool StartedHidden(int argc, char** argv);

}  // namespace velmor::platform
