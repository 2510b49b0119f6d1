#pragma once

#include <string>

#include "platform/Session.h"
#include "platform/wayland/CompositorProbe.h"
#include "platform/x11/SessionCheck.h"

namespace velmor::platform::linux_session {

enum class DesktopKind { kX11, kWayland };

// What decides which desktop a Linux session gets.
struct LinuxSessionFacts {
  std::string wayland_display;          // WAYLAND_DISPLAY, empty when unset
  wayland::CompositorFacts compositor;  // only looked at when wayland_display is set
  x11::SessionFacts x11;                // only needed when the compositor will not do
};

struct DesktopChoice {
  DesktopKind kind = DesktopKind::kX11;
  SessionCheck check;
};

// The wlroots desktop when the compositor offers all it needs; else X11 as before, with the
// reason in the warning, or in the error when there is no X display either.
DesktopChoice ChooseDesktop(const LinuxSessionFacts& facts);

// The facts of this process's session; the X display is only tried when the compositor will
// not do.
LinuxSessionFacts ReadLinuxSessionFacts();

}  // namespace velmor::platform::linux_session
