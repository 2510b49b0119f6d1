#pragma once

namespace velmor::setup {

// Plays the user's hand on the X server named by DISPLAY (XTest, on a connection of its own),
// and stands in for another program that holds the pointer or the keyboard. Kept apart so that
// the tests' Qt sources see no Xlib macros.
class XHand {
 public:
  XHand();
  ~XHand();
  XHand(const XHand&) = delete;
  XHand& operator=(const XHand&) = delete;

  void Click(int x, int y);
  void RightClick(int x, int y);
  void PressEscape();
  // True when the grab was had.
  bool GrabPointer();
  bool GrabKeyboard();
  void ReleaseGrabs();

 private:
  void Button(int x, int y, unsigned button);
  void* display_;
};

}  // namespace velmor::setup
