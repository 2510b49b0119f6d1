/*
 * Turns three repeating timers into calls on the attached client, and ignores their ticks while no
 * client is attached. The looks at the wheel run only alongside the spin pause: they start and
 * stop with it.
 */
#include "runner/play/TimerPacer.h"

#include <QCoreApplication>

namespace velmor::runner::play {

TimerPacer::TimerPacer() {
  step_timer_.setInterval(kStepInterval);
  spin_pause_timer_.setInterval(kSpinPause);
  // A coarse timer may fire up to 5 % early: the wheel would still be turning.
  step_timer_.setTimerType(Qt::PreciseTimer);
  spin_pause_timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&step_timer_, &QTimer::timeout, &step_timer_, [this] {
    if (client_ != nullptr) client_->StepDue();
  });
  wheel_look_timer_.setInterval(kWheelLook);
  QObject::connect(&spin_pause_timer_, &QTimer::timeout, &spin_pause_timer_, [this] {
    // The pause timer itself runs on until SetSpinPause(false).
    wheel_look_timer_.stop();
    if (client_ != nullptr) client_->SpinPauseOver();
  });
  QObject::connect(&wheel_look_timer_, &QTimer::timeout, &wheel_look_timer_, [this] {
    if (client_ != nullptr) client_->WheelTurning();
  });
}

void TimerPacer::SetStepping(bool on) {
  // Calling start() on a running timer would begin its period anew; the check lets the session
  // repeat SetStepping(true) at will. Otherwise a call 900 ms into a 1000 ms period would put the
  // step off to 1900 ms.
  if (on && !step_timer_.isActive()) {
    step_timer_.start();
  } else if (!on && step_timer_.isActive()) {
    step_timer_.stop();
  }
}

void TimerPacer::SetStepInterval(std::chrono::milliseconds interval) {
  // setInterval restarts a running timer's period.
  if (step_timer_.intervalAsDuration() != interval) step_timer_.setInterval(interval);
}

void TimerPacer::SetSpinPause(bool on) {
  if (on && !spin_pause_timer_.isActive()) {
    spin_pause_timer_.start();
    wheel_look_timer_.start();
  } else if (!on) {
    spin_pause_timer_.stop();
    wheel_look_timer_.stop();
  }
}

void TimerPacer::WhileReaderRuns() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velmor::runner::play
