#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Text.h"
#include "platform/StopInbox.h"

namespace velmor {

// How long the stop command waits for the programs' answers: a stuck program must not hold up
// the desktop's key binding that runs it.
inline constexpr std::chrono::milliseconds kStopAnswerBound{3000};

// PROGRAM --stop: stops every running script and scan of this user as the stop key does, and
// says what it stopped. nullopt when the arguments hold no --stop (or ask for --help or
// --version, which the program answers itself); else the exit code: 0 when every program
// answered (also when none runs), 1 when one did not answer, could not be reached or no call
// could be sent, 2 for other arguments beside it. The answers are in the language of texts.
std::optional<int> RunStopCommand(
    const std::string& program, const std::vector<std::string>& arguments, std::ostream& out,
    std::ostream& err,
    const std::function<platform::StopOutcome(std::chrono::milliseconds)>& send =
        platform::SendStopCall,
    const Texts& texts = SourceTexts());

}  // namespace velmor
