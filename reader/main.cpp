// tamrix: finds the lit number on the table, publishes it and can save a screenshot.
#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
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

// The window module sits beside the program in the build, and where the install puts it.
int RunWithWindow(int argc, char** argv) {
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
  std::fprintf(stderr, "tamrix: cannot load the window: %s\n", failure.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = velmor::RunStopCommand(
          "tamrix", std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout,
          std::cerr, velmor::platform::SendStopCall, *velmor::SuiteTexts()))
    return *code;
  const bool hidden = velmor::platform::StartedHidden(argc, argv);
  const velmor::ProgramDescription program{
      "tamrix",
      "the number reader: finds the lit number on the table, or reads the number the table "
      "writes in its result box (readmode \"text\"), and publishes it",
      "tamrix [hidden] [--box-at-spin HEX] [--box-changed]\n"
      "         (hidden: started by velmor_prog, no window, ends once published; the other two:\n"
      "          what velmor_prog saw in the result box at its spin click and during the pause)\n"
      "       tamrix --stop   (stops every running script and reader scan of this user as the\n"
      "                        stop key does; for a desktop's own key binding)",
      "screenshot/log.txt and screenshot/NNNN.jpg in the current folder; for the text way the "
      "language data " +
          velmor::text::LanguageDataLocation()};
  // The runner has already warned of the session; a hidden reader runs once per game.
  if (const auto code =
          velmor::AnswerBeforeStart(argc, argv, program, velmor::platform::CheckSession, !hidden))
    return *code;
  // Qt's own event dispatcher wakes up more cheaply than the GLib one, which counts with two
  // 2 ms timers running for the whole scan.
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  if (!hidden) return RunWithWindow(argc, argv);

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
    auto stop_calls = velmor::platform::OpenStopInbox();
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
