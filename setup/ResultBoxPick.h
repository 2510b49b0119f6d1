#pragma once

#include <optional>

#include "platform/PointerPick.h"
#include "shared/ResultBox.h"

namespace velmor::setup {

// The box where the page writes the number, from two picked corners. Either pair of opposite
// corners, in either order, gives the same box: both corner pixels lie inside it. Works on the
// box only; the strip in the window drives it and stores what it gives.
class ResultBoxPick {
 public:
  // Smaller boxes (a double click on one spot, say) cannot hold a number and are refused.
  static constexpr int kMinimumSide = 5;

  explicit ResultBoxPick(ResultBox box = {}) : box_(box) {}

  // Waits for the first corner.
  void Begin();
  bool picking() const { return picking_; }
  // Whether the first corner has been picked and the second is awaited.
  bool HasFirstCorner() const { return first_.has_value(); }

  struct Step {
    bool changed = false;   // the box is new
    bool finished = false;  // the pick is over (with a new box, cancelled or refused)
    bool refused = false;   // the two corners gave a box smaller than kMinimumSide
  };
  // One thing the user did while picking; moves and skips change nothing.
  Step Feed(const platform::PickInput& input);
  // Ends the pick; nothing changes.
  void Cancel();

  const ResultBox& box() const { return box_; }
  // The box as it is in the store, where nothing was picked (at start, after a load).
  void Show(const ResultBox& box) { box_ = box; }

  // The box before the last pick that changed it, while it is still the one picked.
  bool CanUndo() const { return undo_.has_value() && undo_->after == box_; }
  // Puts that box back; false when there was nothing to undo.
  bool Undo();

 private:
  struct Change {
    ResultBox before;
    ResultBox after;
  };

  ResultBox box_;
  bool picking_ = false;
  std::optional<platform::PickInput> first_;
  std::optional<Change> undo_;
};

// The box with corners (x1, y1) and (x2, y2), both inside it.
ResultBox BoxFromCorners(int x1, int y1, int x2, int y2);

}  // namespace velmor::setup
