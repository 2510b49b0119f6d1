#pragma once

#include <string>

#include "platform/Session.h"

namespace velmor::platform::x11 {

// What decides whether the suite can run in an X11 or Wayland session.
struct SessionFacts {
  std::string display;         // DISPLAY, empty when unset
  bool wayland = false;        // WAYLAND_DISPLAY is set or the session type is "wayland"
  bool display_opens = false;  // a connection to that display works
};

SessionFacts ReadSessionFacts();
SessionCheck JudgeSession(const SessionFacts& facts);

}  // namespace velmor::platform::x11
