/*
 * Sends one faked key stroke over a short-lived X connection.
 */
#include "tests/reader/XTestKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace velmor::testing {

bool TapKey(const char* keysym_name) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym_name));
  if (code != 0) {
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Waits until the server has processed both requests, so the stroke has happened when the
    // caller goes on.
    XSync(display, False);
  }
  XCloseDisplay(display);
  return code != 0;
}

}  // namespace velmor::testing
