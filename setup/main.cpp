#include <QApplication>
#include <exception>
#include <filesystem>
#include <memory>

#include "platform/Desktop.h"
#include "platform/ProgramStart.h"
#include "platform/Session.h"
#include "setup/SetupWindow.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"
#include "ui/Translation.h"

int main(int argc, char** argv) {
  const velmor::ProgramDescription program{
      "config", "the table setup tool: places the 48 table points the other programs use",
      "config   (no arguments)", "velmor_all.inf in the current folder (Speichern / Laden)"};
  if (const auto code =
          velmor::AnswerBeforeStart(argc, argv, program, velmor::platform::CheckSession))
    return *code;
  QApplication app(argc, argv);
  velmor::InstallSuiteTranslation(app);
  velmor::MessageBoxReporter reporter;
  std::unique_ptr<velmor::platform::Desktop> desktop;
  std::unique_ptr<velmor::SettingsStore> store;
  std::filesystem::path workingFolder;
  try {
    desktop = velmor::platform::OpenSystemDesktop();
    store = velmor::OpenUserSettingsStore();
    workingFolder = std::filesystem::current_path();
  } catch (const std::exception& e) {
    reporter.ShowError(velmor::UserErrorText(e));
    return 1;
  }
  velmor::setup::SetupWindow window(*store, *desktop, reporter, workingFolder);
  window.show();
  return app.exec();
}
