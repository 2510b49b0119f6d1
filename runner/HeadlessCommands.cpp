/*
 * Answers the command-line calls that need no window. The arguments go to the stop command, then
 * to the simulation, then to AnswerBeforeStart, and the first one with an exit code ends the
 * chain. All three share one set of texts, made at the top, and the last also gets the program
 * description built here. nullopt comes back only when none of them had an answer, and the caller
 * then opens the window.
 */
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
  const std::unique_ptr<Texts> texts = SuiteTexts();
  // The context is the same string as in the VELMOR_TEXT marks below. Keep the two alike, or a
  // marked text is looked up under a context it was not marked with.
  const auto text = [&texts](const char* source) {
    return texts->Translate("velmor::runner::HeadlessCommands", source);
  };
  // %1 in the last text becomes the default log folder in the system's own path notation.
  // YYYY-MM-DD stays in the help as written, as a pattern for the daily file name.
  const ProgramDescription program{
      "velmor_prog",
      text(VELMOR_TEXT("velmor::runner::HeadlessCommands",
                       "das Skriptprogramm: bearbeitet, lädt, speichert und startet Skripte zum "
                       "Setzen")),
      text(VELMOR_TEXT(
          "velmor::runner::HeadlessCommands",
          "velmor_prog [SKRIPT.cr]   (das Skript wird beim Start geladen)\n"
          "        velmor_prog --simulate SKRIPT.cr [--games G] [--sessions S] [--bank B] [--seed "
          "N]\n"
          "                    [--numbers DATEI | --log VON..BIS] [--csv DATEI]\n"
          "          (spielt das Skript an einem simulierten Tisch und gibt seine Kennzahlen aus;\n"
          "           braucht keinen Bildschirm)\n"
          "        velmor_prog --stop\n"
          "          (stoppt jedes laufende Skript und jede Abtastung dieses Benutzers wie die\n"
          "           Stopptaste; für eine Tastenbelegung des Desktops)")),
      FillText(text(VELMOR_TEXT("velmor::runner::HeadlessCommands",
                                "das Spielprotokoll (Protokoll > Spiele aufzeichnen), eine Datei "
                                "am Tag: %1")),
               {QDir::toNativeSeparators(gamelog::DefaultGameLogFolder() +
                                         QStringLiteral("/games-YYYY-MM-DD.csv"))
                    .toStdString()})};
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  // Neither needs a display: they answer before the session is looked at.
  if (const auto code = RunStopCommand("velmor_prog", arguments, std::cout, std::cerr,
                                       platform::SendStopCall, *texts)) {
    // The test is for an answer, not for its value, so exit code 0 also ends the program here.
    return code;
  }
  if (const auto code = simulation::RunSimulationCommand(arguments, std::cout, std::cerr, *texts)) {
    return code;
  }
  return AnswerBeforeStart(argc, argv, program, check_session, /*show_warning=*/true, *texts);
}

}  // namespace velmor::runner
