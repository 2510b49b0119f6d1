#pragma once

#include <vector>

#include "platform/PointerPick.h"
#include "setup/GridFill.h"
#include "setup/SetupState.h"

namespace velmor::setup {

// The quick ways to place points: pick a field's point on the screen, walk through the fields
// picking one after the other, fill the number grid from its corners, and undo the last of
// these. Works on the tool's state only; the strip in the window drives it and shows it. Every
// change sets write_requested, so it reaches the store like a nudge does.
class Calibration {
 public:
  explicit Calibration(SetupState& state) : state_(state) {}

  // Waits for picks of `field` (0 .. 47); a walk goes on to the next field after each pick or
  // skip, up to field 47.
  void BeginPick(int field, bool walk);
  bool picking() const { return field_ >= 0; }
  int PickField() const { return field_; }
  bool walking() const { return walk_; }

  struct Step {
    bool changed = false;   // a point was set
    bool finished = false;  // the pick or walk is over
  };
  // One thing the user did while picking (moves are not this class's business).
  Step Feed(const platform::PickInput& input);
  // Ends the pick or walk; the points set so far stay and form one undo step.
  void EndPick();
  // Fields set since BeginPick.
  int SetInThisPick() const { return static_cast<int>(pending_.size()); }

  // All four corners hold a point other than the never-set (0, 0).
  bool CornersSet() const;
  // Overwrites the numbers 1 .. 36 with the filled grid, as one undo step.
  void ApplyGrid(const GridFill& fill);

  bool CanUndo() const { return !undo_.empty(); }
  // Puts back what the last pick, walk or grid fill changed, where nothing has changed the
  // point since; returns how many points went back.
  int Undo();

 private:
  struct Change {
    int field;
    FieldPoint before;
    FieldPoint after;
  };
  void Set(int field, FieldPoint point);
  void CloseStep();

  SetupState& state_;
  int field_ = -1;
  bool walk_ = false;
  std::vector<Change> pending_;
  std::vector<Change> undo_;
};

}  // namespace velmor::setup
