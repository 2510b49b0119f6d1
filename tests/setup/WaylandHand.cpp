#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/wayland/EventWait.h"
#include "platform/wayland/WaylandGlobals.h"
#include "tests/setup/Hand.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace velmor::setup {
namespace {

using platform::wayland::OutputLayout;
using platform::wayland::WaylandGlobals;

constexpr std::chrono::milliseconds kAnswerLimit{2000};

// The user's mouse, a virtual pointer on a connection of its own, and keyboard.
struct Mouse {
  WaylandGlobals globals;
  zwlr_virtual_pointer_v1* device = nullptr;
  pid_t keyboard = -1;
};

Mouse& M(void* mouse) {
  return *static_cast<Mouse*>(mouse);
}

// A user's keyboard is there all the time, and so every client has its wl_keyboard before a key
// comes. A headless compositor has none: one of wtype's virtual keyboards stands in, idle for
// as long as the test runs (and no longer: it goes with the test's process).
pid_t PlugKeyboard() {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execlp("wtype", "wtype", "-s", "3600000", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) throw std::runtime_error("cannot start wtype");
  return pid;
}

void UnplugKeyboard(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::uint32_t Now() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void MoveTo(Mouse& mouse, int x, int y) {
  const OutputLayout layout = mouse.globals.Layout();
  zwlr_virtual_pointer_v1_motion_absolute(
      mouse.device, Now(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
      static_cast<std::uint32_t>(layout.width()), static_cast<std::uint32_t>(layout.height()));
  zwlr_virtual_pointer_v1_frame(mouse.device);
  platform::wayland::Sync(mouse.globals.display(), kAnswerLimit);
}

// Between clicks the hand rests in the screen's bottom-right corner, off the table and off the
// tool's window: a compositor that draws the cursor into every copy of the screen (a headless
// output) would otherwise show it in the points that the tool and the test read.
void Rest(Mouse& mouse) {
  const OutputLayout layout = mouse.globals.Layout();
  MoveTo(mouse, layout.width() - 1, layout.height() - 1);
}

void Press(Mouse& mouse, std::uint32_t button, bool down) {
  zwlr_virtual_pointer_v1_button(
      mouse.device, Now(), button,
      down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(mouse.device);
  platform::wayland::Sync(mouse.globals.display(), kAnswerLimit);
}

void Button(Mouse& mouse, int x, int y, std::uint32_t button) {
  MoveTo(mouse, x, y);
  Press(mouse, button, true);
  Press(mouse, button, false);
  Rest(mouse);
}

}  // namespace

Hand::Hand() {
  auto mouse = std::make_unique<Mouse>();
  if (mouse->globals.pointer_manager() == nullptr)
    throw std::runtime_error("the compositor has no virtual pointer");
  mouse->device = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
      mouse->globals.pointer_manager(), nullptr);
  Rest(*mouse);
  std::uint32_t capabilities = 0;
  mouse->globals.WatchSeat([&capabilities](std::uint32_t now) { capabilities = now; });
  mouse->keyboard = PlugKeyboard();
  const bool plugged = platform::wayland::DispatchUntil(
      mouse->globals.display(), [&] { return (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0; },
      kAnswerLimit);
  mouse->globals.WatchSeat(nullptr);
  if (!plugged) {
    UnplugKeyboard(mouse->keyboard);
    throw std::runtime_error("wtype's keyboard did not come");
  }
  display_ = mouse.release();
}

Hand::~Hand() {
  Mouse* mouse = &M(display_);
  UnplugKeyboard(mouse->keyboard);
  zwlr_virtual_pointer_v1_destroy(mouse->device);
  wl_display_flush(mouse->globals.display());
  delete mouse;
}

void Hand::Click(int x, int y) {
  Button(M(display_), x, y, BTN_LEFT);
}

void Hand::RightClick(int x, int y) {
  Button(M(display_), x, y, BTN_RIGHT);
}

// Through another of wtype's keyboards: to the window or layer surface that has the keyboard,
// as the user's key would go.
void Hand::PressEscape() {
  if (std::system("wtype -k Escape") != 0) throw std::runtime_error("wtype -k Escape failed");
}

}  // namespace velmor::setup
