#pragma once

#include <string>

#include "platform/Session.h"
#include "platform/wayland/CompositorProbe.h"
#include "platform/x11/SessionCheck.h"

namespace velmor::platform::linux_session {

enum class DesktopKind { kX11, kWayland, kGnome };

// What decides which desktop a Linux session gets.
struct LinuxSessionFacts {
  std::string wayland_display;          // WAYLAND_DISPLAY, empty when unset
  wayland::CompositorFacts compositor;  // only looked at when wayland_display is set
  bool gnome = false;                   // XDG_CURRENT_DESKTOP names GNOME
  x11::SessionFacts x11;                // only needed when the compositor will not do
};

struct DesktopChoice {
  DesktopKind kind = DesktopKind::kX11;
  SessionCheck check;
};

// The wlroots desktop when the compositor offers all it needs; else GNOME's remote desktop when
// the compositor answers in a GNOME session; else X11 as before, with the reason in the
// warning, or in the error when there is no X display either.
DesktopChoice ChooseDesktop(const LinuxSessionFacts& facts);

// The facts of this process's session; the X display is only tried when the compositor will
// not do. Asks no D-Bus service: that needs a running Qt application, and the GNOME desktop
// says itself what it lacks when it is opened.
LinuxSessionFacts ReadLinuxSessionFacts();

// Whether a desktop list such as XDG_CURRENT_DESKTOP ("ubuntu:GNOME") names GNOME.
bool NamesGnome(const std::string& desktops);

}  // namespace velmor::platform::linux_session
