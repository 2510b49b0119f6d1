#include "tests/setup/XHand.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace velmor::setup {
namespace {
Display* D(void* display) {
  return static_cast<Display*>(display);
}
}  // namespace

XHand::XHand() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("no X display");
}

XHand::~XHand() {
  XCloseDisplay(D(display_));
}

void XHand::Button(int x, int y, unsigned button) {
  Display* display = D(display_);
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

void XHand::Click(int x, int y) {
  Button(x, y, Button1);
}

void XHand::RightClick(int x, int y) {
  Button(x, y, Button3);
}

void XHand::PressEscape() {
  Display* display = D(display_);
  const KeyCode code = XKeysymToKeycode(display, XK_Escape);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}

bool XHand::GrabPointer() {
  Display* display = D(display_);
  const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XSync(display, False);
  return status == GrabSuccess;
}

bool XHand::GrabKeyboard() {
  Display* display = D(display_);
  const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  XSync(display, False);
  return status == GrabSuccess;
}

void XHand::ReleaseGrabs() {
  Display* display = D(display_);
  XUngrabPointer(display, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
}

}  // namespace velmor::setup
