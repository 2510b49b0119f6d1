#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Processes.h"
#include "platform/StopInbox.h"
#include "reader/ScanCycle.h"
#include "reader/ScreenshotArchive.h"
#include "reader/SpinHandOff.h"
#include "reader/TextScan.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorReporter.h"
#include "ui/StopKeyWatcher.h"

namespace velmor::reader {

// The reader's pacing. The publication and the stop request with the cursor move share one
// fast timer, and it runs at full pace only while a cursor move or the publication is due:
// each wake-up of a Qt program costs about 50 us, so two timers at 2 ms through the whole scan
// would take some 5 % of a core for nothing. While the cursor waits for a probe, and once the
// result is out, the timer only watches the stop request.
struct ReaderTimings {
  std::chrono::milliseconds fast{2};         // cursor move, publication
  std::chrono::milliseconds step{108};       // one scan step
  std::chrono::milliseconds stop_poll{4};    // stop request during the scan
  std::chrono::milliseconds idle{20};        // stop request after publishing
  std::chrono::milliseconds text_step{200};  // one capture of the box (the text way)
};

// The reader's timers, its scan and its stop key, with or without a window around them: the
// window shows the lines of the log, a hidden reader runs this alone on an event loop without
// widgets. The timers start with the object. The way of the scan is chosen once, from the
// settings at the start: the lit fields, or with "readmode" "text" the number in the box.
class ScanDriver : public QObject {
  Q_OBJECT

 public:
  // end_when_published: the reader ends itself once its result is out (exit code 0, or 1 when
  // that publication or its screenshot failed).
  ScanDriver(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
             ScanLog& log, ErrorReporter& reporter, std::filesystem::path working_folder,
             bool end_when_published, ReaderTimings timings = {}, QObject* parent = nullptr);

  QTimer* fast_timer() const { return fast_timer_; }  // runs PublishTick and StopOrMoveTick
  QTimer* step_timer() const { return step_timer_; }

  void PublishTick();
  void StopOrMoveTick();
  void StepTick();
  void ProbeTest();       // the window's hidden probe test button
  void SaveScreenshot();  // the window's hidden screenshot button

  // The lit way's scan; with the text way it stays idle (the probe test still uses it).
  const ScanCycle& cycle() const { return cycle_; }
  ScanCycle& cycle() { return cycle_; }
  // The text way's scan, or null with the lit way.
  const TextScan* text_scan() const { return text_scan_.get(); }
  // The scan that runs.
  const Scan& scan() const { return text_scan_ ? static_cast<const Scan&>(*text_scan_) : cycle_; }

  // The text way: what the runner saw at the spin, and (for tests) the recognition to open in
  // place of Tesseract. Call before the event loop runs; nothing happens with the lit way.
  void SetSpinHandOff(SpinHandOff hand_off);
  void SetBoxReading(OpenBoxReading open_reading);

  // Holds the stop key while the scan runs: a press, or a stop call, ends the reader at once,
  // publishing nothing (exit code reader_contract::kStoppedByKey). key and inbox may be null.
  // Call before the event loop runs.
  void AttachStopKey(platform::GlobalKey* key, platform::StopInbox* inbox = nullptr);
  const StopKeyWatcher* stop_key() const { return stop_key_; }

 signals:
  // The reader is done and the program should end with this exit code.
  void finished(int exit_code);

 private:
  void FastTimerTick();
  // The fast timer's interval for the phase the scan is in.
  void PaceFastTimer();
  void Finish(int exit_code);
  void StopKeyPressed();
  Scan& scan() { return text_scan_ ? static_cast<Scan&>(*text_scan_) : cycle_; }

  ScanLog& log_;
  ErrorReporter& reporter_;
  bool end_when_published_;
  ReaderTimings timings_;
  ScreenshotArchive archive_;
  ScanCycle cycle_;
  std::unique_ptr<TextScan> text_scan_;
  OpenBoxReading open_reading_;  // what text_scan_ opens; a test may swap it
  QTimer* fast_timer_;
  QTimer* step_timer_;
  StopKeyWatcher* stop_key_ = nullptr;
};

}  // namespace velmor::reader
