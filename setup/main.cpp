/*
 * Starts the setup tool: it settles the command line and the session check, opens the desktop, the
 * settings store and the working folder, and then runs the window until it closes.
 */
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
  const std::unique_ptr<velmor::Texts> texts = velmor::SuiteTexts();
  const auto text = [&texts](const char* source) {
    return texts->Translate("velmor::setup::main", source);
  };
  const velmor::ProgramDescription program{
      "config",
      text(VELMOR_TEXT(
          "velmor::setup::main",
          "das Einrichtungsprogramm des Tisches: legt die 48 Punkte des Tisches fest, die "
          "die anderen Programme nutzen")),
      text(VELMOR_TEXT("velmor::setup::main", "config   (ohne Argumente)")),
      text(VELMOR_TEXT("velmor::setup::main",
                       "velmor_all.inf im aktuellen Ordner (Speichern / Laden)"))};
  // Comes before QApplication, so an answer can end the program without any GUI being started. A
  // returned code becomes the exit code; no value means carry on.
  if (const auto code =
          velmor::AnswerBeforeStart(argc, argv, program, velmor::platform::CheckSession,
                                    /*show_warning=*/true, *texts))
    return *code;
  QApplication app(argc, argv);
  velmor::InstallSuiteTranslation(app);
  velmor::MessageBoxReporter reporter;
  // The window keeps references to these objects and to reporter. They are declared before it and
  // so are destroyed after it.
  std::unique_ptr<velmor::platform::Desktop> desktop;
  std::unique_ptr<velmor::SettingsStore> store;
  std::filesystem::path workingFolder;
  // If one of the three steps fails, the user sees the error and the program ends with 1.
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
