#include "reader/ScanDriver.h"

#include <cstdio>

#include "platform/ProgramFiles.h"
#include "shared/ReaderContract.h"
#include "ui/Translation.h"

namespace velmor::reader {

ScanDriver::ScanDriver(SettingsStore& store, platform::Desktop& desktop,
                       platform::Processes& processes, ScanLog& log, ErrorReporter& reporter,
                       std::filesystem::path working_folder, bool end_when_published,
                       ReaderTimings timings, QObject* parent)
    : QObject(parent),
      log_(log),
      reporter_(reporter),
      end_when_published_(end_when_published),
      timings_(timings),
      archive_(desktop, std::move(working_folder)),
      cycle_(store, desktop, processes, log,
             ScanHooks{[this] { archive_.Save(); }, [this](int code) { Finish(code); },
                       platform::ExecutableFileName(reader_contract::kProgram)}),
      open_reading_(OpenTesseractReading) {
  const ReadingWay way = LoadReadingWay(store);
  if (way.text) {
    text_scan_ = std::make_unique<TextScan>(
        store, desktop, processes, log,
        ScanHooks{[this] { archive_.Save(); }, [this](int code) { Finish(code); },
                  platform::ExecutableFileName(reader_contract::kProgram), &ApplicationTexts()},
        way, [this] { return open_reading_(); },
        [](const std::string& line) {
          std::fprintf(stderr, "%s\n", line.c_str());
          std::fflush(stderr);
        });
    archive_.SetOutline(way.box);
  }
  // Precise timers: the coarse kind may stretch 2 ms to several, and the stop request must be
  // seen within a few milliseconds.
  fast_timer_ = new QTimer(this);
  fast_timer_->setTimerType(Qt::PreciseTimer);
  fast_timer_->setInterval(timings_.fast);
  connect(fast_timer_, &QTimer::timeout, this, &ScanDriver::FastTimerTick);
  step_timer_ = new QTimer(this);
  step_timer_->setTimerType(Qt::PreciseTimer);
  step_timer_->setInterval(text_scan_ ? timings_.text_step : timings_.step);
  connect(step_timer_, &QTimer::timeout, this, &ScanDriver::StepTick);
  fast_timer_->start();
  step_timer_->start();
}

void ScanDriver::FastTimerTick() {
  StopOrMoveTick();
  if (!scan().ended()) PublishTick();
  PaceFastTimer();
}

void ScanDriver::PaceFastTimer() {
  if (scan().ended()) return;
  std::chrono::milliseconds interval = timings_.fast;
  if (scan().phase() == ScanPhase::AwaitProbe) interval = timings_.stop_poll;
  // Published, or a text way that cannot read: only the stop request is left to watch.
  if (scan().phase() == ScanPhase::Published || (text_scan_ && text_scan_->failed()))
    interval = timings_.idle;
  // Setting the interval restarts the timer: only do it on a change of pace.
  if (fast_timer_->intervalAsDuration() != interval) fast_timer_->setInterval(interval);
}

void ScanDriver::PublishTick() {
  const bool publishing = scan().phase() == ScanPhase::AwaitPublish && !scan().ended();
  bool done = false;
  Guarded(reporter_, [&] {
    scan().PublishTick();
    done = true;
  });
  if (!publishing || scan().ended()) return;
  step_timer_->stop();  // the scan is over
  if (stop_key_ != nullptr) stop_key_->Disarm();
  if (end_when_published_) Finish(done ? 0 : 1);
}

void ScanDriver::StopOrMoveTick() {
  Guarded(reporter_, [&] { scan().StopOrMoveTick(); });
}

void ScanDriver::StepTick() {
  Guarded(reporter_, [&] { scan().StepTick(); });
  if (text_scan_ && text_scan_->failed() && !text_scan_->ended()) {
    // No recognition, no number: the window stays with the error for the user to read; a
    // hidden reader ends, so that the runner does not wait for a result that cannot come.
    step_timer_->stop();
    if (end_when_published_) {
      Finish(kScanFailed);
    } else {
      PaceFastTimer();
    }
    return;
  }
  PaceFastTimer();  // a step that left a move due brings the fast timer back to 2 ms
}

void ScanDriver::SetSpinHandOff(SpinHandOff hand_off) {
  if (text_scan_) text_scan_->SetSpinHandOff(std::move(hand_off));
}

void ScanDriver::SetBoxReading(OpenBoxReading open_reading) {
  open_reading_ = std::move(open_reading);
}

void ScanDriver::ProbeTest() {
  Guarded(reporter_, [&] { cycle_.ProbeTest(); });
}

void ScanDriver::SaveScreenshot() {
  Guarded(reporter_, [&] { archive_.Save(); });
}

void ScanDriver::AttachStopKey(platform::GlobalKey* key, platform::StopInbox* inbox) {
  if (stop_key_ != nullptr || (key == nullptr && inbox == nullptr)) return;
  stop_key_ = new StopKeyWatcher(key, inbox, platform::StopAnswer::kScan, this);
  connect(stop_key_, &StopKeyWatcher::pressed, this, &ScanDriver::StopKeyPressed);
  const ScanPhase phase = scan().phase();
  if (!scan().ended() && phase != ScanPhase::Published) stop_key_->Arm();
}

void ScanDriver::StopKeyPressed() {
  if (scan().ended() || scan().phase() == ScanPhase::Published) return;
  log_.AppendStepLine(tr("Stopptaste").toStdString());
  // Finish comes through the scan's end hook.
  scan().Abort(reader_contract::kStoppedByKey);
}

void ScanDriver::Finish(int exit_code) {
  if (stop_key_ != nullptr) stop_key_->Disarm();
  fast_timer_->stop();
  step_timer_->stop();
  emit finished(exit_code);
}

}  // namespace velmor::reader
