#include "runner/HeadlessCommands.h"

#include <QDir>
#include <iostream>
#include <string>
#include <vector>

#include "platform/ProgramFiles.h"
#include "platform/ProgramStart.h"
#include "platform/StopCommand.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/simulation/SimulationCommand.h"
#include "ui/Translation.h"

namespace velmor::runner {

std::optional<int> AnswerWithoutWindow(
    int argc, char** argv, const std::function<platform::SessionCheck()>& check_session) {
  const ProgramDescription program{
      "velmor_prog", "the script runner: edits, loads, saves and runs betting scripts",
      "velmor_prog [SCRIPT.cr]   (the script is loaded at the start)\n"
      "       velmor_prog --simulate SCRIPT.cr [--games G] [--sessions S] [--bank B] [--seed N]\n"
      "                   [--numbers FILE | --log FROM..TO] [--csv FILE]\n"
      "         (plays the script on a simulated table and prints its figures; no display needed)\n"
      "       velmor_prog --stop\n"
      "         (stops every running script and reader scan of this user as the stop key does;\n"
      "          for a desktop's own key binding)",
      "the game log (Protokoll > Spiele aufzeichnen), one file a day: " +
          QDir::toNativeSeparators(gamelog::DefaultGameLogFolder() +
                                   QStringLiteral("/games-YYYY-MM-DD.csv"))
              .toStdString()};
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  // Neither needs a display: they answer before the session is looked at.
  const std::unique_ptr<Texts> texts = SuiteTexts();
  if (const auto code = RunStopCommand("velmor_prog", arguments, std::cout, std::cerr,
                                       platform::SendStopCall, *texts)) {
    return code;
  }
  if (const auto code = simulation::RunSimulationCommand(arguments, std::cout, std::cerr, *texts)) {
    return code;
  }
  return AnswerBeforeStart(argc, argv, program, check_session);
}

}  // namespace velmor::runner
