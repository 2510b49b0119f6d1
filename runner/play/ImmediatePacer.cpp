#include "runner/play/ImmediatePacer.h"

namespace velmor::runner::play {

bool ImmediatePacer::Next() {
  if (client_ == nullptr) return false;
  if (spin_pause_) {
    spin_pause_ = false;
    client_->SpinPauseOver();
    return true;
  }
  if (!stepping_) return false;
  client_->StepDue();
  return true;
}

int ImmediatePacer::RunFor(int max_steps) {
  if (client_ == nullptr) return 0;
  if (spin_pause_) {
    spin_pause_ = false;
    client_->SpinPauseOver();
  }
  return stepping_ ? client_->StepsDue(max_steps) : 0;
}

}  // namespace velmor::runner::play
