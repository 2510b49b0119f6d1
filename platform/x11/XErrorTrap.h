#pragma once

#include <X11/Xlib.h>

namespace velmor::platform::x11 {

// Catches the X errors of one display's requests on the calling thread while it lives, so that
// a refused request becomes a result instead of Xlib's default reaction (ending the process).
//
// Xlib has one error handler per process. Each trap (re)installs the suite's handler, which
// records an error in the innermost trap of the current thread that watches the error's
// display and whose requests it belongs to; every other error is ignored. Traps nest.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits until the server has answered every request made so far, then tells whether one of
  // those made since the trap was set failed.
  bool Failed();
  // Without waiting: an error already received. Enough after a request that waits for a reply.
  bool Caught() const { return error_code_ != 0; }
  int error_code() const { return error_code_; }

 private:
  friend int RecordXError(Display* display, XErrorEvent* event);

  Display* display_;
  unsigned long first_serial_;
  int error_code_ = 0;
  XErrorTrap* outer_;
};

}  // namespace velmor::platform::x11
