#pragma once

namespace velmor::setup {

// Plays the user's hand on the real desktop (X11: XTest on a connection of its own; Windows:
// SendInput; Wayland: a virtual pointer on a connection of its own and wtype's virtual
// keyboard), and on X11 stands in for another program that holds the pointer or the
// keyboard. Kept apart so that the tests' Qt sources see no system headers.
class Hand {
 public:
  Hand();
  ~Hand();
  Hand(const Hand&) = delete;
  Hand& operator=(const Hand&) = delete;

  void Click(int x, int y);
  void RightClick(int x, int y);
  void PressEscape();
  // Whether another program's hold on the pointer can be played here: on Windows a pick's
  // hooks come before every other program's, so nothing can refuse it.
  static bool CanHoldPointer();
  // True when the grab was had.
  bool GrabPointer();
  bool GrabKeyboard();
  void ReleaseGrabs();

 private:
  void* display_ = nullptr;
};

}  // namespace velmor::setup
