#pragma once

#include <vector>

#include "platform/StopInbox.h"

namespace velmor::platform {

// Stop calls for tests: Call() is one, and every answer given is kept.
class FakeStopInbox : public StopInbox {
 public:
  int TakeCalls(StopAnswer answer) override;
  int EventDescriptor() const override { return -1; }

  // Test side.
  void Call() { ++waiting_; }
  const std::vector<StopAnswer>& answers() const { return answers_; }

 private:
  int waiting_ = 0;
  std::vector<StopAnswer> answers_;
};

}  // namespace velmor::platform
