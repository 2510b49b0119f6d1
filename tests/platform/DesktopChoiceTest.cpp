/*
 * Feeds made-up facts about a Linux session to ChooseDesktop and checks the kind of desktop it
 * picks, along with the error or warning that goes with it. No display is opened, since the facts
 * are plain values: the compositor's name and answer, the protocols it lacks, a GNOME flag and the
 * state of the X display. A second test covers NamesGnome, which looks for GNOME in a
 * colon-separated list.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/linux/DesktopChoice.h"

namespace velmor::platform::linux_session {
namespace {

const std::vector<std::string> kNone;
// These lists name what the compositor lacks, so the empty one above stands for a compositor that
// offers everything needed.
const std::vector<std::string> kNoCopy{"zwlr_screencopy_manager_v1"};
const std::vector<std::string> kNeither{"zwlr_virtual_pointer_manager_v1",
                                        "zwlr_screencopy_manager_v1"};

struct ChoiceCase {
  const char* what;
  LinuxSessionFacts facts;
  DesktopKind kind;
  const char* error;    // "" for none
  const char* warning;  // the start of the warning, "" for none
};

TEST(DesktopChoiceTest, TakesTheCompositorWhenItOffersAllElseX11WithTheReason) {
  // An answering compositor in a GNOME session wins even when it lacks both protocols and an X
  // display is there. Otherwise a compositor that lacks nothing is taken. The rest falls to X11:
  // with an error if no X display answers, and with a warning if one does but a compositor was
  // passed over.
  const ChoiceCase cases[] = {
      {"X11 session", {"", {}, false, {":0", false, true}}, DesktopKind::kX11, "", ""},
      {"wlroots compositor",
       {"wayland-1", {true, kNone}, false, {}},
       DesktopKind::kWayland,
       "",
       ""},
      {"wlroots compositor beside XWayland",
       {"wayland-1", {true, kNone}, false, {":1", true, true}},
       DesktopKind::kWayland,
       "",
       ""},
      {"compositor without the protocols, no XWayland",
       {"wayland-0", {true, kNeither}, false, {"", true, false}},
       DesktopKind::kX11,
       "the Wayland compositor lacks zwlr_virtual_pointer_manager_v1, zwlr_screencopy_manager_v1 "
       "and there is no X display: run the suite and the browser under XWayland (X11), or use a "
       "desktop portal",
       ""},
      {"compositor without screen copies, with XWayland",
       {"wayland-0", {true, kNoCopy}, false, {":1", true, true}},
       DesktopKind::kX11,
       "",
       "the Wayland compositor lacks zwlr_screencopy_manager_v1; using XWayland, which cannot "
       "read pixels of native Wayland windows: run the browser under X11"},
      {"compositor that does not answer, XWayland not answering either",
       {"wayland-9", {false, kNone}, false, {":1", true, false}},
       DesktopKind::kX11,
       "cannot connect to the Wayland compositor 'wayland-9' and there is no X display: run the "
       "suite and the browser under XWayland (X11), or use a desktop portal",
       ""},
      {"GNOME session: Mutter's remote desktop, no X display needed",
       {"wayland-0", {true, kNeither}, true, {"", true, false}},
       DesktopKind::kGnome,
       "",
       ""},
      {"GNOME session beside XWayland: still Mutter's, which reads native windows too",
       {"wayland-0", {true, kNeither}, true, {":0", true, true}},
       DesktopKind::kGnome,
       "",
       ""},
      {"GNOME named but its compositor does not answer: X11 with the reason",
       {"wayland-0", {false, kNone}, true, {":0", true, true}},
       DesktopKind::kX11,
       "",
       "cannot connect to the Wayland compositor 'wayland-0'; using XWayland"},
      {"GNOME under X11: X11", {"", {}, true, {":0", false, true}}, DesktopKind::kX11, "", ""},
      {"no display at all",
       {"", {}, false, {"", false, false}},
       DesktopKind::kX11,
       "no X display: DISPLAY is not set",
       ""},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DesktopChoice choice = ChooseDesktop(c.facts);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.check.error, c.error);
    // The row holds just the start of the warning. An empty start would match any warning, so the
    // next line also compares whether both are empty.
    EXPECT_EQ(choice.check.warning.substr(0, std::string(c.warning).size()), c.warning);
    EXPECT_EQ(choice.check.warning.empty(), std::string(c.warning).empty());
    // Both messages must stay on one line.
    EXPECT_EQ(choice.check.error.find('\n'), std::string::npos);
    EXPECT_EQ(choice.check.warning.find('\n'), std::string::npos);
  }
}

// Entries are compared whole and in upper case. "GNOME-Classic:GNOME" counts because of its second
// entry, "GNOME-Flashback" and "gnome" do not, and the empty entries in ":GNOME:" do no harm.
TEST(DesktopChoiceTest, FindsGnomeInTheDesktopList) {
  const std::pair<const char*, bool> cases[] = {
      {"GNOME", true},
      {"ubuntu:GNOME", true},
      {"GNOME-Classic:GNOME", true},
      {"GNOME-Flashback", false},
      {"KDE", false},
      {"sway", false},
      {"gnome", false},
      {"", false},
      {":GNOME:", true},
  };
  for (const auto& [list, gnome] : cases) EXPECT_EQ(NamesGnome(list), gnome) << list;
}

}  // namespace
}  // namespace velmor::platform::linux_session
