#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>

#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Processes.h"
#include "reader/ScanCycle.h"
#include "reader/ScreenshotArchive.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"
#include "ui/StopKeyWatcher.h"

namespace velmor::reader {

// The reader's pacing. Timer1 (publication) and Timer2 (stop request, cursor move) share one
// fast timer, and it runs at full pace only while a cursor move or the publication is due:
// each wake-up of a Qt program costs about 50 us, so two timers at 2 ms through the whole scan
// would take some 5 % of a core for nothing. While the cursor waits for a probe, and once the
// result is out, the timer only watches the stop request.
struct ReaderTimings {
  std::chrono::milliseconds fast{2};       // cursor move, publication
  std::chrono::milliseconds timer3{108};   // one scan step
  std::chrono::milliseconds stop_poll{4};  // stop request during the scan
  std::chrono::milliseconds idle{20};      // stop request after publishing
};

// Text of the errors of a reader without a window: nobody could close a box.
class StderrReporter : public ErrorReporter {
 public:
  void ShowError(const QString& text) override;
};

// The reader's main window: the scan result on the left, one line per scan step on the right.
class TForm1 : public QWidget, private ScanLog {
  Q_OBJECT

 public:
  // hidden: started by the runner; no window is shown and the reader ends itself once its
  // result is out (exit code 0, or 1 when that publication or its screenshot failed).
  TForm1(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
         ErrorReporter& reporter, std::filesystem::path working_folder, bool hidden,
         ReaderTimings timings = {}, QWidget* parent = nullptr);

  QTimer* FastTimer;  // runs Timer1Timer and Timer2Timer
  QLabel* Image1;
  QPlainTextEdit* Memo1;
  QPlainTextEdit* Memo2;
  QPushButton* Button1;
  QTimer* Timer3;
  QPushButton* Button2;
  QLabel* Label1;
  QLabel* Label2;

  void Timer1Timer();
  void xBMP1(std::uint16_t x, std::uint16_t y);
  void Button1Click();
  void Timer2Timer();
  void Timer3Timer();
  void Button2Click();

  const ScanCycle& cycle() const { return cycle_; }

  // Holds the stop key while the scan runs: a press ends the reader at once, publishing nothing
  // (exit code reader_contract::kStoppedByKey). key may be null. Call before the event loop runs.
  void AttachStopKey(platform::GlobalKey* key);
  const StopKeyWatcher* stop_key() const { return stop_key_; }

 signals:
  // The reader is done and the program should end with this exit code.
  void finished(int exit_code);

 private:
  void AppendResultLine(const std::string& line) override;
  void AppendStepLine(const std::string& line) override;
  void FastTimerTick();
  // The fast timer's interval for the phase the scan is in.
  void PaceFastTimer();
  void Finish(int exit_code);
  void StopKeyPressed();

  ErrorReporter& reporter_;
  bool hidden_;
  ReaderTimings timings_;
  ScreenshotArchive archive_;
  ScanCycle cycle_;
  StopKeyWatcher* stop_key_ = nullptr;
};

}  // namespace velmor::reader
