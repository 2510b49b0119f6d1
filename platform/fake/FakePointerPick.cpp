#include "platform/fake/FakePointerPick.h"

#include "shared/SuiteError.h"

namespace velmor::platform {

void FakePointerPick::Begin() {
  if (refuse) throw SuiteError(kPointerHeldElsewhere);
  active_ = true;
  ++begins;
}

std::vector<PickInput> FakePointerPick::TakeInput() {
  if (!active_) return {};
  std::vector<PickInput> inputs = std::move(pending);
  pending.clear();
  return inputs;
}

}  // namespace velmor::platform
