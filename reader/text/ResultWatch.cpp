#include "reader/text/ResultWatch.h"

#include <utility>

namespace velmor::text {

ResultWatch::ResultWatch(std::optional<BoxFingerprint> at_spin, bool changed_since_spin)
    : at_spin_(std::move(at_spin)), changed_(changed_since_spin || !at_spin_) {}

std::optional<int> ResultWatch::Offer(const BoxFingerprint& now, const BoxReading& reading) {
  // Until the box has shown something else, what it shows is the last game's result (or a
  // result the page has not written yet): never taken, and no pair is begun.
  if (!changed_ && now.DiffersFrom(*at_spin_)) changed_ = true;
  if (!changed_) {
    previous_.reset();
    last_reason_ = NoReading::kUnchanged;
    return std::nullopt;
  }
  if (!reading.number || reading.reason != NoReading::kNone) {
    previous_.reset();
    last_reason_ = reading.reason == NoReading::kNone ? NoReading::kNoDigits : reading.reason;
    return std::nullopt;
  }
  const bool stable = previous_ == reading.number;
  previous_ = reading.number;
  last_reason_ = NoReading::kNone;
  if (stable) return reading.number;
  return std::nullopt;
}

NoReading ResultWatch::LastReason() const {
  return last_reason_;
}

}  // namespace velmor::text
