/*
 * Keeps a fingerprint of the result box from just before the spin click, compares later captures
 * with it, and turns both into arguments for the reader. The order for one game is BeforeSpin,
 * Look as often as wanted, then ReaderArguments.
 */
#include "runner/BoxWatch.h"

#include "base/SuiteError.h"
#include "shared/ReaderContract.h"

namespace velmor::runner {

std::optional<text::BoxFingerprint> BoxWatch::Capture() const {
  try {
    return text::BoxFingerprint::Of(
        desktop_.CaptureArea(box_.left, box_.top, box_.width, box_.height));
  } catch (const SuiteError&) {
    // A capture the desktop refused is no look; the reader will say what it cannot see.
    return std::nullopt;
  }
}

void BoxWatch::BeforeSpin(const ReadingWay& way) {
  Forget();
  if (!way.text || way.box.empty()) return;
  box_ = way.box;
  at_spin_ = Capture();
}

void BoxWatch::Look() {
  // A change is final for this spin: once one is seen no more captures are made, even if the old
  // number comes back. A failed capture counts as no change.
  if (!at_spin_ || changed_) return;
  if (const auto now = Capture(); now && now->DiffersFrom(*at_spin_)) changed_ = true;
}

std::vector<std::string> BoxWatch::ReaderArguments() const {
  std::vector<std::string> arguments;
  if (!at_spin_) return arguments;
  arguments.push_back(reader_contract::kBoxAtSpin);
  arguments.push_back(at_spin_->ToText());
  if (changed_) arguments.push_back(reader_contract::kBoxChanged);
  return arguments;
}

void BoxWatch::Forget() {
  at_spin_.reset();
  changed_ = false;
}

}  // namespace velmor::runner
