/*
 * Turns two clicked corners into a box and keeps the box it replaced for a single undo. After
 * Begin, Feed takes inputs until a step says finished; a cancel or a box that is too small leaves
 * the old one standing.
 */
#include "setup/ResultBoxPick.h"

#include <algorithm>
#include <cstdlib>

namespace velmor::setup {

ResultBox BoxFromCorners(int x1, int y1, int x2, int y2) {
  // Both corner pixels count, hence the + 1: x from 10 to 14 is 5 wide.
  return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
}

void ResultBoxPick::Begin() {
  picking_ = true;
  first_.reset();
}

void ResultBoxPick::Cancel() {
  picking_ = false;
  first_.reset();
}

ResultBoxPick::Step ResultBoxPick::Feed(const platform::PickInput& input) {
  Step step;
  if (!picking_) return step;
  if (input.kind == platform::PickInput::kCancel) {
    Cancel();
    step.finished = true;
    return step;
  }
  if (input.kind != platform::PickInput::kClick) return step;
  if (!first_) {
    first_ = input;
    return step;
  }
  const ResultBox box = BoxFromCorners(first_->x, first_->y, input.x, input.y);
  // Clears first_, so the box is built before this.
  Cancel();
  step.finished = true;
  if (box.width < kMinimumSide || box.height < kMinimumSide) {
    step.refused = true;
    return step;
  }
  undo_ = Change{box_, box};
  box_ = box;
  step.changed = true;
  return step;
}

bool ResultBoxPick::Undo() {
  if (!CanUndo()) return false;
  box_ = undo_->before;
  undo_.reset();
  return true;
}

}  // namespace velmor::setup
