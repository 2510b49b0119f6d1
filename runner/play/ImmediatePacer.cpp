/*
 * Makes the attached client's pauses and steps happen at the moment of the call, a pending spin
 * pause before any step.
 */
#include "runner/play/ImmediatePacer.h"

namespace velmor::runner::play {

bool ImmediatePacer::Next() {
  if (client_ == nullptr) return false;
  if (spin_pause_) {
    // Cleared before the call, so a new pause requested during it is kept.
    spin_pause_ = false;
    client_->SpinPauseOver();
    return true;
  }
  if (!stepping_) return false;
  client_->StepDue();
  return true;
}

bool ImmediatePacer::RunSteps(int max_steps_without_spin) {
  if (client_ == nullptr) return false;
  if (spin_pause_) {
    spin_pause_ = false;
    client_->SpinPauseOver();
  }
  if (!stepping_) return false;
  client_->StepsDue(max_steps_without_spin);
  return true;
}

}  // namespace velmor::runner::play
