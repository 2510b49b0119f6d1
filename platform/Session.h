#pragma once

#include <string>

namespace velmor::platform {

// What the desktop session lets the programs do, found out before any window is made, so that
// a program that cannot work here says why in one line instead of failing inside the toolkit.
struct SessionCheck {
  std::string error;    // not empty: no program of the suite can work here, and why
  std::string warning;  // not empty: they can, with a limit the user should know of
};

// The session of this process (its environment, a trial connection to the display).
SessionCheck CheckSession();

}  // namespace velmor::platform
