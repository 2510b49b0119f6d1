// tamrix: finds the lit number on the table, publishes it and can save a screenshot.
#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Processes.h"
#include "platform/ProgramFiles.h"
#include "platform/ProgramStart.h"
#include "platform/Session.h"
#include "platform/StartMode.h"
#include "platform/StopCommand.h"
#include "platform/StopInbox.h"
#include "reader/HiddenReader.h"
#include "reader/SpinHandOff.h"
#include "reader/StderrReporter.h"
#include "reader/WindowMain.h"
#include "reader/text/BoxReader.h"
#include "shared/SettingsStore.h"
#include "ui/Translation.h"

namespace {

constexpr char kContext[] = "velmor::reader::main";

// The window module sits beside the program in the build, and where the install puts it.
int RunWithWindow(int argc, char** argv, const velmor::Texts& texts) {
  const std::filesystem::path own = velmor::platform::OwnExecutableFolder();
  std::vector<std::filesystem::path> folders{own};
  if (*VELMOR_READER_MODULE_DIR) folders.push_back(own / VELMOR_READER_MODULE_DIR);
  QString failure;
  for (const std::filesystem::path& folder : folders) {
    QLibrary module(QString::fromStdU16String((folder / kReaderWindowModule).u16string()));
    if (auto run = reinterpret_cast<ReaderWindowEntry>(module.resolve(kReaderWindowEntry)))
      return run(&argc, argv);
    if (failure.isEmpty()) failure = module.errorString();
  }
  std::fputs(texts
                 .Say(kContext,
                      VELMOR_TEXT("velmor::reader::main",
                                  "tamrix: Das Fenster lässt sich nicht laden: %1\n"),
                      {failure.toStdString()})
                 .c_str(),
             stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<velmor::Texts> texts = velmor::SuiteTexts();
  if (const auto code = velmor::RunStopCommand(
          "tamrix", std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout,
          std::cerr, velmor::platform::SendStopCall, *texts))
    return *code;
  const bool hidden = velmor::platform::StartedHidden(argc, argv);
  const velmor::ProgramDescription program{
      "tamrix",
      texts->Say(
          kContext,
          VELMOR_TEXT("velmor::reader::main",
                      "der Leser: findet die leuchtende Zahl am Tisch oder liest die Zahl, die der "
                      "Tisch in sein Ergebnisfeld schreibt (readmode \"text\"), und veröffentlicht "
                      "sie")),
      texts->Say(
          kContext,
          VELMOR_TEXT("velmor::reader::main",
                      "tamrix [hidden] [--box-at-spin HEX] [--box-changed]\n"
                      "          (hidden: von velmor_prog gestartet, ohne Fenster, endet nach dem\n"
                      "           Veröffentlichen; die anderen beiden: was velmor_prog beim Klick\n"
                      "           auf Drehen und in der Pause im Ergebnisfeld sah)\n"
                      "        tamrix --stop   (stoppt jedes laufende Skript und jede Abtastung\n"
                      "                         dieses Benutzers wie die Stopptaste; für eine\n"
                      "                         Tastenbelegung des Desktops)")),
      texts->Say(
          kContext,
          VELMOR_TEXT("velmor::reader::main",
                      "screenshot/log.txt und screenshot/NNNN.jpg im aktuellen Ordner; zum Lesen "
                      "der geschriebenen Zahl die Sprachdaten %1"),
          {velmor::text::LanguageDataLocation()})};
  // The runner has already warned of the session; a hidden reader runs once per game.
  if (const auto code = velmor::AnswerBeforeStart(argc, argv, program,
                                                  velmor::platform::CheckSession, !hidden, *texts))
    return *code;
  // Qt's own event dispatcher wakes up more cheaply than the GLib one, which counts with two
  // 2 ms timers running for the whole scan.
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  if (!hidden) return RunWithWindow(argc, argv, *texts);

  // Timers and the stop key's descriptor are all a hidden reader waits for: no widgets, no
  // platform plugin, no fonts before its first cursor move.
  QCoreApplication app(argc, argv);
  velmor::InstallSuiteTranslation(app);
  try {
    auto store = velmor::OpenUserSettingsStore();
    auto desktop = velmor::platform::OpenSystemDesktop();
    auto processes = velmor::platform::OpenSystemProcesses();
    // Both outlive the reader that watches them.
    auto stop_key = velmor::platform::OpenSystemGlobalKey();
    auto stop_calls = velmor::platform::OpenStopInbox(velmor::ApplicationTexts());
    if (!stop_calls.failure.empty())
      std::fprintf(stderr, "tamrix: %s\n", stop_calls.failure.c_str());
    velmor::reader::StderrReporter reporter;
    velmor::reader::HiddenReader reader(*store, *desktop, *processes, reporter,
                                        std::filesystem::current_path());
    reader.driver().SetSpinHandOff(velmor::reader::ParseSpinHandOff(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cerr));
    QObject::connect(&reader.driver(), &velmor::reader::ScanDriver::finished, &app,
                     &QCoreApplication::exit);
    reader.driver().AttachStopKey(stop_key.get(), stop_calls.inbox.get());
    return app.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamrix: %s\n", velmor::UserErrorText(e).toUtf8().constData());
    return 1;
  }
}
