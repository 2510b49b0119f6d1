#pragma once

#include <chrono>
#include <memory>
#include <string>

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

// This process's inbox; nullptr when this system offers none.
std::unique_ptr<StopInbox> OpenStopInbox();

// What a stop call to every running program of this user brought.
struct StopOutcome {
  int scripts = 0;     // runners that stopped their script
  int scans = 0;       // readers that ended their scan
  int idle = 0;        // programs that had nothing to stop
  int unanswered = 0;  // programs that gave no answer within the bound (stuck)
  std::string error;   // not empty: no call could be sent, and why
};

// Asks every inbox of this user at once and waits at most bound for the answers.
StopOutcome SendStopCall(std::chrono::milliseconds bound);

}  // namespace velmor::platform
