#pragma once

#include <optional>

#include "reader/text/BoxFingerprint.h"
#include "reader/text/BoxReading.h"

namespace velmor::text {

// The rule for taking a number: two captures in a row with the same reading, and the box
// changed since the spin (at_spin empty: no spin known, e.g. a reader started by hand: any
// stable reading counts). changed_since_spin: the runner saw the box change during the
// spin pause (a placeholder, a blank), so the same number as before counts as new.
class ResultWatch {
 public:
  ResultWatch(std::optional<BoxFingerprint> at_spin, bool changed_since_spin);
  // One capture: its fingerprint and its reading. The number once it is to be taken.
  std::optional<int> Offer(const BoxFingerprint& now, const BoxReading& reading);
  // Why nothing has been taken yet (the last capture's reason, kUnchanged while the box
  // shows what it showed at the spin): for the 255 message.
  NoReading LastReason() const;

 private:
  std::optional<BoxFingerprint> at_spin_;
  bool changed_;                 // the box has shown something else since the spin
  std::optional<int> previous_;  // the last capture's number, when it counted
  NoReading last_reason_ = NoReading::kNoDigits;
};

}  // namespace velmor::text
