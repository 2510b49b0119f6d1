#pragma once

#include <functional>
#include <optional>

#include "platform/Session.h"

namespace velmor::runner {

// What velmor_prog answers before it looks for a display: --stop, --simulate, --help and
// --version, and the one line it ends with when the session cannot show its window
// (check_session says so; it is asked only when it comes to that). Each answer is printed on
// standard output or standard error. nullopt: go on and open the window; else the exit code.
std::optional<int> AnswerWithoutWindow(
    int argc, char** argv, const std::function<platform::SessionCheck()>& check_session);

}  // namespace velmor::runner
