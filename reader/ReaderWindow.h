#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Processes.h"
#include "platform/StopInbox.h"
#include "reader/ScanCycle.h"
#include "reader/ScanDriver.h"
#include "reader/StderrReporter.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

namespace velmor::reader {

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

  const ScanCycle& cycle() const { return driver_->cycle(); }

  // Holds the stop key while the scan runs: a press, or a stop call, ends the reader at once,
  // publishing nothing (exit code reader_contract::kStoppedByKey). key and inbox may be null.
  // Call before the event loop runs.
  void AttachStopKey(platform::GlobalKey* key, platform::StopInbox* inbox = nullptr);
  const StopKeyWatcher* stop_key() const { return driver_->stop_key(); }

 signals:
  // The reader is done and the program should end with this exit code.
  void finished(int exit_code);

 private:
  void AppendResultLine(const std::string& line) override;
  void AppendStepLine(const std::string& line) override;
  ScanDriver* driver_;
};

}  // namespace velmor::reader
