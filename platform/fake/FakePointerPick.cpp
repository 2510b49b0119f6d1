#include "platform/fake/FakePointerPick.h"

namespace velmor::platform {

bool FakePointerPick::Begin() {
  if (refuse) return false;
  active_ = true;
  ++begins;
  return true;
}

std::vector<PickInput> FakePointerPick::TakeInput() {
  if (!active_) return {};
  std::vector<PickInput> inputs = std::move(pending);
  pending.clear();
  return inputs;
}

}  // namespace velmor::platform
