#include "reader/ScanDriver.h"

#include "platform/ProgramFiles.h"
#include "shared/ReaderContract.h"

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
                       platform::ExecutableFileName(reader_contract::kProgram)}) {
  // Precise timers: the coarse kind may stretch 2 ms to several, and the stop request must be
  // seen within a few milliseconds.
  fast_timer_ = new QTimer(this);
  fast_timer_->setTimerType(Qt::PreciseTimer);
  fast_timer_->setInterval(timings_.fast);
  connect(fast_timer_, &QTimer::timeout, this, &ScanDriver::FastTimerTick);
  step_timer_ = new QTimer(this);
  step_timer_->setTimerType(Qt::PreciseTimer);
  step_timer_->setInterval(timings_.step);
  connect(step_timer_, &QTimer::timeout, this, &ScanDriver::StepTick);
  fast_timer_->start();
  step_timer_->start();
}

void ScanDriver::FastTimerTick() {
  StopOrMoveTick();
  if (!cycle_.ended()) PublishTick();
  PaceFastTimer();
}

void ScanDriver::PaceFastTimer() {
  if (cycle_.ended()) return;
  std::chrono::milliseconds interval = timings_.fast;
  if (cycle_.phase() == ScanPhase::AwaitProbe) interval = timings_.stop_poll;
  if (cycle_.phase() == ScanPhase::Published) interval = timings_.idle;
  // Setting the interval restarts the timer: only do it on a change of pace.
  if (fast_timer_->intervalAsDuration() != interval) fast_timer_->setInterval(interval);
}

void ScanDriver::PublishTick() {
  const bool publishing = cycle_.phase() == ScanPhase::AwaitPublish && !cycle_.ended();
  bool done = false;
  Guarded(reporter_, [&] {
    cycle_.PublishTick();
    done = true;
  });
  if (!publishing || cycle_.ended()) return;
  step_timer_->stop();  // the scan is over
  if (stop_key_ != nullptr) stop_key_->Disarm();
  if (end_when_published_) Finish(done ? 0 : 1);
}

void ScanDriver::StopOrMoveTick() {
  Guarded(reporter_, [&] { cycle_.StopOrMoveTick(); });
}

void ScanDriver::StepTick() {
  Guarded(reporter_, [&] { cycle_.StepTick(); });
  PaceFastTimer();  // a step that left a move due brings the fast timer back to 2 ms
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
  const ScanPhase phase = cycle_.phase();
  if (!cycle_.ended() && phase != ScanPhase::Published) stop_key_->Arm();
}

void ScanDriver::StopKeyPressed() {
  if (cycle_.ended() || cycle_.phase() == ScanPhase::Published) return;
  log_.AppendStepLine("Stopptaste");
  // Finish comes through the cycle's end hook.
  cycle_.Abort(reader_contract::kStoppedByKey);
}

void ScanDriver::Finish(int exit_code) {
  if (stop_key_ != nullptr) stop_key_->Disarm();
  fast_timer_->stop();
  step_timer_->stop();
  emit finished(exit_code);
}

}  // namespace velmor::reader
