#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"

namespace velmor::platform {

// What a program answers a stop call with.
enum class StopAnswer { kNothing, kScript, kScan };

// Stop calls from this user's own processes (`velmor_prog --stop`). A compositor gives no
// program a global key, only its own bindings that run a command; such a binding reaches the
// running programs through this. Calls of other users never arrive.
class StopInbox {
 public:
  virtual ~StopInbox() = default;

  // Answers every call waiting with answer and returns how many there were. Never waits.
  virtual int TakeCalls(StopAnswer answer) = 0;
  // A descriptor that turns readable when a call may be waiting; -1 when the caller must
  // poll.
  virtual int EventDescriptor() const = 0;
};

// This process's inbox, or why it could not be opened.
struct StopInboxOpening {
  std::unique_ptr<StopInbox> inbox;  // nullptr: this process takes no stop calls
  // Not empty when this system offers stop calls but this process cannot take them: the
  // sentence to tell the user, with the reason, in the language of the texts it was opened with.
  std::string failure;
};
StopInboxOpening OpenStopInbox(const Texts& texts = SourceTexts());

// What a stop call to every running program of this user brought.
struct StopOutcome {
  int scripts = 0;     // runners that stopped their script
  int scans = 0;       // readers that ended their scan
  int idle = 0;        // programs that had nothing to stop
  int unanswered = 0;  // programs that gave no answer within the bound (stuck)
  std::string error;   // not empty: calls could not be sent (to some or all), and why
  // This user's programs that run but whose inbox the call did not find ("tamrix (PID 7)"):
  // whether they run a script or a scan is unknown.
  std::vector<std::string> unreached;
  // Set when this system takes no stop calls at all: why, to be translated where it is shown.
  SourceText unsupported{nullptr, nullptr};
};

// Asks every inbox of this user's programs on this desktop at once and waits at most bound for
// the answers.
StopOutcome SendStopCall(std::chrono::milliseconds bound);

}  // namespace velmor::platform
