#include "platform/x11/XErrorTrap.h"

namespace velmor::platform::x11 {

namespace {
// Xlib calls its error handler on the thread that reads the server's answer: with one display
// per thread, that is the thread that made the request and set the trap.
thread_local XErrorTrap* innermost_trap = nullptr;
}  // namespace

int RecordXError(Display* display, XErrorEvent* event) {
  for (XErrorTrap* trap = innermost_trap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display && event->serial >= trap->first_serial_) {
      if (trap->error_code_ == 0) trap->error_code_ = event->error_code;
      break;
    }
  }
  return 0;
}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display), first_serial_(NextRequest(display)), outer_(innermost_trap) {
  // Another library (the GUI toolkit) may have set its own handler since the last trap.
  XSetErrorHandler(&RecordXError);
  innermost_trap = this;
}

XErrorTrap::~XErrorTrap() {
  innermost_trap = outer_;
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return Caught();
}

}  // namespace velmor::platform::x11
