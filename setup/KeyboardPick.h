#pragma once

#include <QObject>
#include <vector>

#include "platform/Desktop.h"
#include "platform/PointerPick.h"

namespace velmor::setup {

// A pick by the keyboard where the desktop offers none (GNOME): the arrow keys (or w, y, a, s as
// for the points) move the pointer by a pixel, with Shift by ten, Enter or the space bar takes
// the spot under it, Esc cancels. The pointer is the desktop's own, so the user sees where it is
// on the page; no click is ever sent. While the pick runs, it takes every key of this program,
// so that no shortcut fires in between.
class KeyboardPick : public QObject, public platform::PointerPick {
 public:
  explicit KeyboardPick(platform::Desktop& desktop);
  ~KeyboardPick() override;

  bool Begin() override;
  std::vector<platform::PickInput> TakeInput() override;
  void End() override;
  bool active() const override { return active_; }

  // Puts the pointer there (clamped to 0 .. 65535); it moves on from there.
  void MoveTo(int x, int y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int dx, int dy);

  platform::Desktop& desktop_;
  bool active_ = false;
  int x_ = 0;
  int y_ = 0;
  std::vector<platform::PickInput> pending_;
};

}  // namespace velmor::setup
