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
class ReaderWindow : public QWidget, private ScanLog {
  Q_OBJECT

 public:
  // hidden: started by the runner; no window is shown and the reader ends itself once its
  // result is out (exit code 0, or 1 when that publication or its screenshot failed).
  ReaderWindow(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
               ErrorReporter& reporter, std::filesystem::path working_folder, bool hidden,
               ReaderTimings timings = {}, QWidget* parent = nullptr);

  QTimer* fast_timer() const { return fast_timer_; }  // runs PublishTick and StopOrMoveTick
  QTimer* step_timer() const { return step_timer_; }
  QLabel* blank_image() const { return blank_image_; }
  QPlainTextEdit* result_text() const { return result_text_; }
  QPlainTextEdit* step_text() const { return step_text_; }
  QPushButton* probe_test_button() const { return probe_test_button_; }
  QPushButton* screenshot_button() const { return screenshot_button_; }
  QLabel* result_caption() const { return result_caption_; }
  QLabel* step_caption() const { return step_caption_; }

  void PublishTick();
  void StopOrMoveTick();
  void StepTick();
  void ProbeAt(std::int32_t x, std::int32_t y);
  void ProbeTestClick();
  void ScreenshotClick();

  const ScanCycle& cycle() const { return driver_->cycle(); }
  ScanDriver& driver() { return *driver_; }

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
  QTimer* fast_timer_;
  QTimer* step_timer_;
  // Never drawn in: the window has always had this empty frame above its result.
  QLabel* blank_image_;
  QPlainTextEdit* result_text_;
  QPlainTextEdit* step_text_;
  QPushButton* probe_test_button_;
  QPushButton* screenshot_button_;
  QLabel* result_caption_;
  QLabel* step_caption_;
};

}  // namespace velmor::reader
