#pragma once

#include "runner/play/Pacer.h"

namespace velmor::runner::play {

// The pacing of a simulation: no time passes. A spin pause is over as soon as it is asked
// for, and a step is due as soon as the one before has ended; whoever plays calls Next until
// nothing is due.
class ImmediatePacer : public Pacer {
 public:
  void Attach(Client* client) override { client_ = client; }
  void SetStepping(bool on) override { stepping_ = on; }
  void SetStepInterval(std::chrono::milliseconds /*interval*/) override {}
  void SetSpinPause(bool on) override { spin_pause_ = on; }
  void WhileReaderRuns() override {}

  // Does what is due now: ends the spin pause, else runs one step. False when nothing is due:
  // no script runs, or its steps are held (paused, or a box is open).
  bool Next();
  // Ends a spin pause that is due, then has the steps run one after the other (see
  // Client::StepsDue); false when no steps were due.
  bool RunSteps(int max_steps_without_spin);

  bool Stepping() const { return stepping_; }
  bool InSpinPause() const { return spin_pause_; }

 private:
  Client* client_ = nullptr;
  bool stepping_ = false;
  bool spin_pause_ = false;
};

}  // namespace velmor::runner::play
