#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Text.h"

namespace velmor::runner::simulation {

// velmor_prog --simulate SCRIPT [--games G] [--sessions S] [--bank B] [--seed N]
//             [--numbers FILE | --log FROM..TO] [--csv FILE]
// Simulates the script and prints the summary; needs no display and touches neither the mouse,
// the reader, the settings nor the game log. nullopt when the arguments hold no --simulate;
// else the exit code: 0, or 2 for bad arguments and 1 for a script or file error (the message
// on err).
// The messages are in the language of texts.
std::optional<int> RunSimulationCommand(const std::vector<std::string>& arguments,
                                        std::ostream& out, std::ostream& err,
                                        const Texts& texts = SourceTexts());

// The script's lines as the editor would hold them.
std::vector<std::string> ScriptLines(const std::string& text);

}  // namespace velmor::runner::simulation
