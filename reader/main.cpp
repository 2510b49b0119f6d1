// tamrix: finds the lit number on the table, publishes it and can save a screenshot.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Processes.h"
#include "platform/ProgramStart.h"
#include "platform/Session.h"
#include "platform/StartMode.h"
#include "reader/ReaderWindow.h"
#include "shared/SettingsStore.h"

int main(int argc, char** argv) {
  const bool hidden = velmor::platform::StartedHidden(argc, argv);
  const velmor::ProgramDescription program{
      "tamrix", "the number reader: finds the lit number on the table and publishes it",
      "tamrix [hidden]   (hidden: started by velmor_prog, no window, ends once published)",
      "screenshot/log.txt and screenshot/NNNN.jpg in the current folder"};
  // The runner has already warned of the session; a hidden reader runs once per game.
  if (const auto code =
          velmor::AnswerBeforeStart(argc, argv, program, velmor::platform::CheckSession, !hidden))
    return *code;
  // Qt's own event dispatcher wakes up more cheaply than the GLib one, which counts with two
  // 2 ms timers running for the whole scan.
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  QApplication app(argc, argv);
  try {
    auto store = velmor::OpenUserSettingsStore();
    auto desktop = velmor::platform::OpenSystemDesktop();
    auto processes = velmor::platform::OpenSystemProcesses();
    auto stop_key = velmor::platform::OpenSystemGlobalKey();  // outlives the window that holds it
    velmor::reader::StderrReporter hidden_reporter;
    velmor::MessageBoxReporter box_reporter;
    velmor::ErrorReporter& reporter =
        hidden ? static_cast<velmor::ErrorReporter&>(hidden_reporter) : box_reporter;
    velmor::reader::TForm1 form(*store, *desktop, *processes, reporter,
                                std::filesystem::current_path(), hidden);
    QObject::connect(&form, &velmor::reader::TForm1::finished, &app, &QApplication::exit);
    form.AttachStopKey(stop_key.get());
    if (!hidden) form.show();
    return app.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamrix: %s\n", e.what());
    return 1;
  }
}
