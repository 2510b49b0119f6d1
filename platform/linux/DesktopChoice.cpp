#include "platform/linux/DesktopChoice.h"

#include <cstdlib>
#include <sstream>

namespace velmor::platform::linux_session {

namespace {

bool CompositorWillDo(const LinuxSessionFacts& facts) {
  return !facts.wayland_display.empty() && facts.compositor.connects &&
         facts.compositor.missing.empty();
}

// Mutter offers none of the wlroots protocols, but its own remote desktop, which reads native
// and XWayland windows alike: better than XWayland alone.
bool GnomeWillDo(const LinuxSessionFacts& facts) {
  return !facts.wayland_display.empty() && facts.compositor.connects && facts.gnome;
}

std::string WhyNotWayland(const LinuxSessionFacts& facts) {
  if (!facts.compositor.connects)
    return "cannot connect to the Wayland compositor '" + facts.wayland_display + "'";
  std::string names;
  for (const std::string& name : facts.compositor.missing)
    names += (names.empty() ? "" : ", ") + name;
  return "the Wayland compositor lacks " + names;
}

}  // namespace

DesktopChoice ChooseDesktop(const LinuxSessionFacts& facts) {
  DesktopChoice choice;
  if (CompositorWillDo(facts)) {
    choice.kind = DesktopKind::kWayland;
    return choice;
  }
  if (GnomeWillDo(facts)) {
    choice.kind = DesktopKind::kGnome;
    return choice;
  }
  choice.check = x11::JudgeSession(facts.x11);
  if (facts.wayland_display.empty()) return choice;
  const std::string reason = WhyNotWayland(facts);
  if (!choice.check.error.empty()) {
    choice.check.error = reason +
                         " and there is no X display: run the suite and the browser under "
                         "XWayland (X11), or use a desktop portal";
  } else {
    choice.check.warning = reason +
                           "; using XWayland, which cannot read pixels of native Wayland "
                           "windows: run the browser under X11 (Firefox: MOZ_ENABLE_WAYLAND=0, "
                           "Chromium: --ozone-platform=x11)";
  }
  return choice;
}

LinuxSessionFacts ReadLinuxSessionFacts() {
  LinuxSessionFacts facts;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  facts.wayland_display = name ? name : "";
  if (!facts.wayland_display.empty()) facts.compositor = wayland::ProbeCompositor();
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  facts.gnome = desktops && NamesGnome(desktops);
  if (!CompositorWillDo(facts)) facts.x11 = x11::ReadSessionFacts();
  return facts;
}

bool NamesGnome(const std::string& desktops) {
  std::istringstream names(desktops);
  std::string name;
  while (std::getline(names, name, ':'))
    if (name == "GNOME") return true;
  return false;
}

}  // namespace velmor::platform::linux_session
