#pragma once

#include <cstdint>
#include <vector>

namespace velmor::platform {

// What the user did while a pick holds the pointer.
struct PickInput {
  enum Kind { kMove, kClick, kCancel, kSkip };
  Kind kind = kMove;
  std::int32_t x = 0;  // screen point of a move or of the pressed left button
  std::int32_t y = 0;
  bool operator==(const PickInput&) const = default;
};

// Takes the whole pointer (with a cross-hair) and the keyboard for a moment, so that the next
// left click tells us a screen point and never reaches the window under it: a casino page must
// not see a stray bet. A left click (reported once the button is up again) is a pick; Esc or a
// right click cancels; the space bar skips.
class PointerPick {
 public:
  virtual ~PointerPick() = default;

  // False when another program holds the pointer or the keyboard; nothing is taken then.
  [[nodiscard]] virtual bool Begin() = 0;
  // What happened since the last call, oldest first; never waits.
  virtual std::vector<PickInput> TakeInput() = 0;
  // Gives pointer and keyboard back. Does nothing when no pick is under way.
  virtual void End() = 0;
  virtual bool active() const = 0;
};

}  // namespace velmor::platform
