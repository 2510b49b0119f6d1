#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>

#include "platform/ProgramStart.h"
#include "platform/Session.h"
#include "shared/SettingsStore.h"
#include "table/TableLog.h"
#include "table/TableOptions.h"
#include "table/TableWindow.h"
#include "ui/ErrorGuard.h"
#include "ui/Translation.h"

using namespace velmor;
using namespace velmor::table;

namespace {

// Calibrates once the window is on the screen and has stopped moving for a moment: a window
// manager may place it a little after it first shows.
void CalibrateWhenPlaced(TableWindow& window, ErrorReporter& reporter) {
  auto* poll = new QTimer(&window);
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, &window,
                   [&window, &reporter, poll, stable = 0, last = QPoint(-1, -1)]() mutable {
                     const QWindow* handle = window.windowHandle();
                     if (handle == nullptr || !handle->isExposed()) return;
                     const QPoint now = window.view().mapToGlobal(QPoint(0, 0));
                     stable = now == last ? stable + 1 : 0;
                     last = now;
                     if (stable < 6) return;
                     poll->stop();
                     Guarded(reporter, [&window] { window.Calibrate(); });
                   });
  poll->start();
}

constexpr char kContext[] = "velmor::table::main";

// Qt's platforms that draw nowhere on a screen.
bool NeedsNoDisplay(const char* qpa_platform) {
  const std::string name = qpa_platform ? qpa_platform : "";
  return name.rfind("offscreen", 0) == 0 || name.rfind("minimal", 0) == 0 ||
         name.rfind("vnc", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need no display: answered before Qt looks for one. Anything else,
  // Qt's own options among it, waits for QApplication.
  const std::unique_ptr<Texts> texts = SuiteTexts();
  if (const ParsedOptions early = ParseTableOptions(ArgumentsBeforeStart(argc, argv), *texts);
      early.help) {
    std::fprintf(stdout, "%s\n", qPrintable(early.message));
    return 0;
  }
  // Without a display Qt would end with lines about its plugins: one line instead, as the other
  // programs say it. A platform of Qt's own that needs no display (offscreen) is left alone.
  if (!NeedsNoDisplay(std::getenv("QT_QPA_PLATFORM"))) {
    const StartDecision start = DecideStart({}, {"velmor_table", "", "", ""},
                                            platform::CheckSession, /*show_warning=*/false);
    if (start.exit_code) {
      std::fputs(start.err.c_str(), stderr);
      return *start.exit_code;
    }
  }
  QApplication app(argc, argv);
  const ParsedOptions parsed = ParseTableOptions(app.arguments(), *texts);
  if (!parsed.options) {
    std::fprintf(parsed.help ? stdout : stderr, "%s\n", qPrintable(parsed.message));
    return parsed.help ? 0 : 2;
  }
  const TableOptions& options = *parsed.options;

  TableLog log(options.log_file.toStdString());
  if (!log.ok()) {
    std::fputs(texts
                   ->Say(kContext,
                         VELMOR_TEXT("velmor::table::main",
                                     "Die Protokolldatei %1 lässt sich nicht anlegen\n"),
                         {options.log_file.toStdString()})
                   .c_str(),
               stderr);
    return 2;
  }
  std::unique_ptr<SettingsStore> store;
  try {
    store = OpenUserSettingsStore();
  } catch (const std::exception& e) {
    std::fputs(texts
                   ->Say(kContext,
                         VELMOR_TEXT("velmor::table::main",
                                     "Die Einstellungen lassen sich nicht öffnen: %1\n"),
                         {e.what()})
                   .c_str(),
               stderr);
    return 1;
  }

  MessageBoxReporter reporter;
  const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
  TableWindow window(
      seed, options.bank, [&log](const std::string& line) { log.Write(line); }, *store, reporter);
  window.view().SetAnimationSteps(options.animation_steps);
  window.SetLogBanner(options.log_banner);
  window.SetLogFocus(options.log_focus);
  window.view().SetHoverHighlight(options.hover);
  window.view().SetResultShow(options.show);
  if (options.position) window.move(*options.position);
  window.show();
  if (options.calibrate) CalibrateWhenPlaced(window, reporter);
  return app.exec();
}
