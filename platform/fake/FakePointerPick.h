#pragma once

#include <vector>

#include "platform/PointerPick.h"

namespace velmor::platform {

// The pick on the fake desktop: the test says what the user does, and the fake hands it over
// only while a pick holds the pointer, as the grab would.
class FakePointerPick : public PointerPick {
 public:
  bool Begin() override;
  std::vector<PickInput> TakeInput() override;
  void End() override { active_ = false; }
  bool active() const override { return active_; }

  // Test side.
  void Click(int x, int y) { pending.push_back({PickInput::kClick, x, y}); }
  void Move(int x, int y) { pending.push_back({PickInput::kMove, x, y}); }
  void Cancel() { pending.push_back({PickInput::kCancel, 0, 0}); }
  void Skip() { pending.push_back({PickInput::kSkip, 0, 0}); }

  bool refuse = false;  // another program holds the pointer
  int begins = 0;
  std::vector<PickInput> pending;

 private:
  bool active_ = false;
};

}  // namespace velmor::platform
