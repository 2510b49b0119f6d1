#include "base/SuiteError.h"
#include "platform/Desktop.h"
#include "platform/GlobalKey.h"
#include "platform/Session.h"
#include "platform/linux/DesktopChoice.h"
#include "platform/wayland/WaylandDesktop.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11GlobalKey.h"

namespace velmor::platform {

namespace {

linux_session::DesktopKind ThisSession() {
  return linux_session::ChooseDesktop(linux_session::ReadLinuxSessionFacts()).kind;
}

}  // namespace

SessionCheck CheckSession() {
  return linux_session::ChooseDesktop(linux_session::ReadLinuxSessionFacts()).check;
}

std::unique_ptr<Desktop> OpenSystemDesktop() {
  if (ThisSession() == linux_session::DesktopKind::kWayland)
    return std::make_unique<wayland::WaylandDesktop>();
  return std::make_unique<x11::X11Desktop>();
}

// A wlroots compositor lets no client take a key for itself: a stop key is then one of the
// compositor's own key bindings.
std::unique_ptr<GlobalKey> OpenSystemGlobalKey() {
  if (ThisSession() == linux_session::DesktopKind::kWayland) return nullptr;
  try {
    return std::make_unique<x11::X11GlobalKey>();
  } catch (const SuiteError&) {
    return nullptr;
  }
}

}  // namespace velmor::platform
