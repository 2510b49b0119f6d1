// Windows lets a program register a key for the whole desktop, so the stop key works there in
// every window and no command is needed to stand in for it.
#include "platform/StopInbox.h"

namespace velmor::platform {

StopInboxOpening OpenStopInbox(const Texts& /*texts*/) {
  return {};
}

StopOutcome SendStopCall(std::chrono::milliseconds /*bound*/) {
  StopOutcome outcome;
  outcome.unsupported = VELMOR_SOURCE(
      "velmor::platform::StopInbox",
      "--stop gibt es unter Windows nicht: dort wirkt die Stopptaste in jedem Fenster.");
  return outcome;
}

}  // namespace velmor::platform
