#include "platform/x11/X11GlobalKey.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "base/SuiteError.h"
#include "platform/x11/XErrorTrap.h"

namespace velmor::platform {

namespace x11 {

namespace {

// The modifier bit that Num Lock sets on this server (Mod2 on most, but not fixed).
unsigned NumLockMask(Display* display) {
  const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  if (num_lock == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      if (map->modifiermap[modifier * map->max_keypermod + i] == num_lock) {
        mask = 1u << modifier;
        break;
      }
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

X11GlobalKey::X11GlobalKey() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) throw SuiteError("Cannot open the X display for the stop key");
  XErrorTrap trap(display_);
  root_ = DefaultRootWindow(display_);
  num_lock_mask_ = NumLockMask(display_);
  // Without this a held key repeats as release-press pairs; only presses matter here anyway.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display_, True, &supported);
}

X11GlobalKey::~X11GlobalKey() {
  Release();
  XCloseDisplay(display_);
}

std::vector<unsigned> X11GlobalKey::LockVariants() const {
  std::vector<unsigned> variants{0, LockMask};
  if (num_lock_mask_ != 0) {
    variants.push_back(num_lock_mask_);
    variants.push_back(num_lock_mask_ | LockMask);
  }
  return variants;
}

void X11GlobalKey::Ungrab(const Combination& combination) {
  XErrorTrap trap(display_);
  for (unsigned extra : LockVariants())
    XUngrabKey(display_, combination.code, combination.modifiers | extra, root_);
  XSync(display_, False);
}

bool X11GlobalKey::Grab(HotKey key) {
  Release();
  Combination wanted;
  wanted.code = XKeysymToKeycode(display_, key == HotKey::kPause ? XK_Pause : XK_s);
  wanted.modifiers = key == HotKey::kPause ? 0u : unsigned{ControlMask | Mod1Mask};
  if (wanted.code == 0) return false;  // no such key on this keyboard map
  bool refused = false;
  {
    XErrorTrap trap(display_);
    for (unsigned extra : LockVariants())
      XGrabKey(display_, wanted.code, wanted.modifiers | extra, root_, False, GrabModeAsync,
               GrabModeAsync);
    // BadAccess: another client grabs one of the combinations.
    refused = trap.Failed();
  }
  if (refused) {
    Ungrab(wanted);  // only our own grabs go; the other client keeps its
    return false;
  }
  held_ = wanted;
  TakePress();  // events read during the grab's round trip predate it
  return true;
}

void X11GlobalKey::Release() {
  if (!held_) return;
  Ungrab(*held_);
  held_.reset();
}

bool X11GlobalKey::TakePress() {
  bool pressed = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == KeyPress && held_ && event.xkey.keycode == held_->code) pressed = true;
  }
  return pressed;
}

int X11GlobalKey::EventDescriptor() const {
  return ConnectionNumber(display_);
}

}  // namespace x11

}  // namespace velmor::platform
