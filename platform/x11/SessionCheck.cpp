#include "platform/x11/SessionCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace velmor::platform {

namespace x11 {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

SessionFacts ReadSessionFacts() {
  SessionFacts facts;
  facts.display = Variable("DISPLAY");
  facts.wayland = !Variable("WAYLAND_DISPLAY").empty() || Variable("XDG_SESSION_TYPE") == "wayland";
  if (!facts.display.empty()) {
    if (Display* display = XOpenDisplay(nullptr)) {
      facts.display_opens = true;
      XCloseDisplay(display);
    }
  }
  return facts;
}

SessionCheck JudgeSession(const SessionFacts& facts) {
  SessionCheck check;
  if (facts.display.empty()) {
    check.error = facts.wayland ? "no X display: this Wayland session has no XWayland; the suite "
                                  "needs an X11 session or XWayland"
                                : "no X display: DISPLAY is not set";
  } else if (!facts.display_opens) {
    check.error = "no X display: cannot open '" + facts.display + "'";
    if (facts.wayland) check.error += " (is XWayland running?)";
  } else if (facts.wayland) {
    // Through XWayland the programs see X11 windows only; a native Wayland window reads black.
    check.warning =
        "Wayland session: pixels of native Wayland windows cannot be read; run the browser "
        "under X11 (Firefox: MOZ_ENABLE_WAYLAND=0, Chromium: --ozone-platform=x11)";
  }
  return check;
}

}  // namespace x11

}  // namespace velmor::platform
