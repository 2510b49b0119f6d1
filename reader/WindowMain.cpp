/*
 * Runs the reader with its window, behind a C entry point for the program that loads this module.
 * It opens the store, the desktop, the processes and the stop sources, gives them to the window
 * and stays in the event loop until the finished signal brings the exit code. A standard exception
 * on the way is printed and becomes exit code 1.
 */
#include "reader/WindowMain.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Processes.h"
#include "platform/StopInbox.h"
#include "reader/ReaderWindow.h"
#include "reader/SpinHandOff.h"
#include "shared/SettingsStore.h"
#include "ui/Translation.h"

// C linkage keeps the name unmangled, so that it can be resolved by the string in the header.
extern "C" Q_DECL_EXPORT int VelmorReaderWindowMain(int* argc, char** argv) {
  // QApplication keeps a reference to argc and removes the arguments it knows itself, so the
  // hand-off below is parsed from what is left.
  QApplication app(*argc, argv);
  velmor::InstallSuiteTranslation(app);
  try {
    auto store = velmor::OpenUserSettingsStore();
    auto desktop = velmor::platform::OpenSystemDesktop();
    auto processes = velmor::platform::OpenSystemProcesses();
    // Both outlive the window that watches them.
    auto stop_key = velmor::platform::OpenSystemGlobalKey();
    auto stop_calls = velmor::platform::OpenStopInbox(velmor::ApplicationTexts());
    // A failure here is only reported; the start goes on.
    if (!stop_calls.failure.empty())
      std::fprintf(stderr, "tamrix: %s\n", stop_calls.failure.c_str());
    velmor::MessageBoxReporter reporter;
    velmor::reader::ReaderWindow window(*store, *desktop, *processes, reporter,
                                        std::filesystem::current_path(), false);
    // With an argc of 0 nothing is skipped, as argv + 1 would lie past the end of the range.
    window.driver().SetSpinHandOff(velmor::reader::ParseSpinHandOff(
        std::vector<std::string>(argv + (*argc > 0 ? 1 : 0), argv + *argc), std::cerr));
    QObject::connect(&window, &velmor::reader::ReaderWindow::finished, &app, &QApplication::exit);
    window.AttachStopKey(stop_key.get(), stop_calls.inbox.get());
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamrix: %s\n", velmor::UserErrorText(e).toUtf8().constData());
    return 1;
  }
}
