/*
 * Runs a pick or walk as a small state machine fed with user input, and records each point it
 * sets. Set() writes a point and notes it in pending_; CloseStep() turns those notes into the one
 * step that Undo() can take back. field_ is -1 outside a pick.
 */
#include "setup/Calibration.h"

#include <algorithm>

namespace velmor::setup {
void Calibration::BeginPick(int field, bool walk) {
  if (field < 0 || field >= kFieldCount) return;
  field_ = field;
  walk_ = walk;
  pending_.clear();
}

Calibration::Step Calibration::Feed(const platform::PickInput& input) {
  Step step;
  if (!picking()) return step;
  switch (input.kind) {
    case platform::PickInput::kMove:
      return step;
    case platform::PickInput::kCancel:
      EndPick();
      step.finished = true;
      return step;
    case platform::PickInput::kClick: {
      const FieldPoint point{input.x, input.y};
      Set(field_, point);
      state_.current_point = point;  // the colour readout shows the picked spot
      step.changed = true;
      break;
    }
    case platform::PickInput::kSkip:
      if (!walk_) return step;
      break;
  }
  // In a walk, a click on field 46 moves on to 47; one on 47 ends it, as does any click outside a
  // walk.
  if (walk_ && field_ + 1 < kFieldCount) {
    ++field_;
  } else {
    EndPick();
    step.finished = true;
  }
  return step;
}

void Calibration::EndPick() {
  field_ = -1;
  walk_ = false;
  CloseStep();
}

bool Calibration::CornersSet() const {
  return std::all_of(kGridCorners.begin(), kGridCorners.end(),
                     [this](int corner) { return state_.fields[corner] != FieldPoint{}; });
}

void Calibration::ApplyGrid(const GridFill& fill) {
  if (!fill.ok() || picking()) return;
  pending_.clear();
  for (int number = 1; number <= 36; ++number) Set(number, fill.numbers[number]);
  CloseStep();
}

int Calibration::Undo() {
  int restored = 0;
  for (auto change = undo_.rbegin(); change != undo_.rend(); ++change) {
    FieldPoint& point = state_.fields[change->field];
    if (point != change->after) continue;  // moved since: that later change wins
    point = change->before;
    ++restored;
  }
  // One level only: the step is used up even where points were skipped.
  undo_.clear();
  state_.write_requested = true;
  return restored;
}

void Calibration::Set(int field, FieldPoint point) {
  FieldPoint& stored = state_.fields[field];
  // Must come before the assignment, because stored refers to the field itself and would already
  // hold the new point.
  pending_.push_back({field, stored, point});
  stored = point;
  state_.write_requested = true;
}

void Calibration::CloseStep() {
  // A pick that changed nothing leaves the previous step to undo.
  if (!pending_.empty()) undo_ = std::move(pending_);
  pending_.clear();
}

}  // namespace velmor::setup
