#include "base/SuiteError.h"
#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Session.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/linux/DesktopChoice.h"
#include "platform/wayland/WaylandDesktop.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11GlobalKey.h"

namespace velmor::platform {

namespace {

struct ThisSession {
  linux_session::LinuxSessionFacts facts = linux_session::ReadLinuxSessionFacts();
  linux_session::DesktopChoice choice = linux_session::ChooseDesktop(facts);
};

// GNOME's remote desktop can still refuse (no Mutter on the bus, a scaled monitor): then name
// the way round it when there is an X display to fall back on.
std::unique_ptr<Desktop> OpenGnome(const ThisSession& session) {
  try {
    return gnome::OpenGnomeDesktop();
  } catch (const SuiteError& error) {
    if (!x11::JudgeSession(session.facts.x11).error.empty()) throw;
    throw SuiteError(std::string(error.what()) +
                     ". To use XWayland instead, start the suite with WAYLAND_DISPLAY unset and "
                     "run the browser under X11");
  }
}

}  // namespace

SessionCheck CheckSession() {
  return ThisSession().choice.check;
}

std::unique_ptr<Desktop> OpenSystemDesktop() {
  const ThisSession session;
  switch (session.choice.kind) {
    case linux_session::DesktopKind::kWayland:
      return std::make_unique<wayland::WaylandDesktop>();
    case linux_session::DesktopKind::kGnome:
      return OpenGnome(session);
    case linux_session::DesktopKind::kX11:
      break;
  }
  return std::make_unique<x11::X11Desktop>();
}

// A Wayland compositor lets no client take a key for itself: a stop key is then one of the
// compositor's own key bindings.
std::unique_ptr<GlobalKey> OpenSystemGlobalKey() {
  if (ThisSession().choice.kind != linux_session::DesktopKind::kX11) return nullptr;
  try {
    return std::make_unique<x11::X11GlobalKey>();
  } catch (const SuiteError&) {
    return nullptr;
  }
}

}  // namespace velmor::platform
