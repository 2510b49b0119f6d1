#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

#include "tests/setup/Hand.h"

namespace velmor::setup {
namespace {
Display* D(void* display) {
  return static_cast<Display*>(display);
}

void Button(Display* display, int x, int y, unsigned button) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

}  // namespace

Hand::Hand() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("no X display");
}

Hand::~Hand() {
  XCloseDisplay(D(display_));
}

void Hand::Click(int x, int y) {
  Button(D(display_), x, y, Button1);
}

void Hand::RightClick(int x, int y) {
  Button(D(display_), x, y, Button3);
}

void Hand::PressEscape() {
  Display* display = D(display_);
  const KeyCode code = XKeysymToKeycode(display, XK_Escape);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}

bool Hand::CanHoldPointer() {
  return true;
}

bool Hand::GrabPointer() {
  Display* display = D(display_);
  const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XSync(display, False);
  return status == GrabSuccess;
}

bool Hand::GrabKeyboard() {
  Display* display = D(display_);
  const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  XSync(display, False);
  return status == GrabSuccess;
}

void Hand::ReleaseGrabs() {
  Display* display = D(display_);
  XUngrabPointer(display, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
}

}  // namespace velmor::setup
