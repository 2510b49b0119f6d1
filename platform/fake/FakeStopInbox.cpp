#include "platform/fake/FakeStopInbox.h"

namespace velmor::platform {

int FakeStopInbox::TakeCalls(StopAnswer answer) {
  const int taken = waiting_;
  waiting_ = 0;
  answers_.insert(answers_.end(), taken, answer);
  return taken;
}

}  // namespace velmor::platform
