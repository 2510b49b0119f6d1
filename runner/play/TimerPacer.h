#pragma once

#include <QTimer>
#include <chrono>

#include "runner/play/Pacer.h"

namespace velmor::runner::play {

// The pacing of the runner window: a step timer, a spin-pause timer of 8 s with a look at the
// table every 250 ms meanwhile, and the window's repaints while the reader runs. Each timer
// ticks only while it is needed, so that an idle runner does not wake the system.
class TimerPacer : public Pacer {
 public:
  static constexpr std::chrono::milliseconds kStepInterval{1000};
  static constexpr std::chrono::milliseconds kSpinPause{8000};
  static constexpr std::chrono::milliseconds kWheelLook{250};

  TimerPacer();

  void Attach(Client* client) override { client_ = client; }
  void SetStepping(bool on) override;
  void SetStepInterval(std::chrono::milliseconds interval) override;
  void SetSpinPause(bool on) override;
  // Repaints, but leaves clicks and keys queued until the reader has ended: no line runs and
  // no input is acted on meanwhile. A timer that falls due now does its work (its client has
  // to put it off).
  void WhileReaderRuns() override;

  const QTimer& StepTimer() const { return step_timer_; }
  const QTimer& SpinPauseTimer() const { return spin_pause_timer_; }
  const QTimer& WheelLookTimer() const { return wheel_look_timer_; }

 private:
  QTimer step_timer_;
  QTimer spin_pause_timer_;
  QTimer wheel_look_timer_;
  Client* client_ = nullptr;
};

}  // namespace velmor::runner::play
