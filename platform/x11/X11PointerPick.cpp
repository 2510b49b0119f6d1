#include "platform/x11/X11PointerPick.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <string>

#include "base/SuiteError.h"
#include "platform/x11/XErrorTrap.h"

namespace velmor::platform::x11 {

X11PointerPick::X11PointerPick() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    throw SuiteError(std::string("Cannot open the X display '") + XDisplayName(nullptr) + "'");
  }
  root_ = DefaultRootWindow(display_);
}

X11PointerPick::~X11PointerPick() {
  End();
  if (crosshair_ != 0) XFreeCursor(display_, crosshair_);
  XCloseDisplay(display_);
}

bool X11PointerPick::Begin() {
  if (active_) return true;
  XErrorTrap trap(display_);
  if (crosshair_ == 0) crosshair_ = XCreateFontCursor(display_, XC_crosshair);
  DiscardEvents();
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // Any answer but success (AlreadyGrabbed, GrabFrozen, ...) means someone else has it.
  if (XGrabPointer(display_, root_, False, mask, GrabModeAsync, GrabModeAsync, None, crosshair_,
                   CurrentTime) != GrabSuccess) {
    return false;
  }
  if (XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
      GrabSuccess) {
    XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return false;
  }
  active_ = true;
  left_down_ = false;
  right_down_ = false;
  return true;
}

std::vector<PickInput> X11PointerPick::TakeInput() {
  std::vector<PickInput> inputs;
  if (!active_) return inputs;
  XErrorTrap trap(display_);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case MotionNotify: {
        const PickInput move{PickInput::kMove, event.xmotion.x_root, event.xmotion.y_root};
        if (!inputs.empty() && inputs.back().kind == PickInput::kMove) {
          inputs.back() = move;  // only the latest position matters
        } else {
          inputs.push_back(move);
        }
        break;
      }
      case ButtonPress:
        if (event.xbutton.button == Button1) {
          left_down_ = true;
          press_x_ = event.xbutton.x_root;
          press_y_ = event.xbutton.y_root;
        } else if (event.xbutton.button == Button3) {
          right_down_ = true;
        }
        break;
      case ButtonRelease:
        // Reported on release, so that the release too has come to us once the pick ends.
        if (event.xbutton.button == Button1 && left_down_) {
          left_down_ = false;
          inputs.push_back({PickInput::kClick, press_x_, press_y_});
        } else if (event.xbutton.button == Button3 && right_down_) {
          right_down_ = false;
          inputs.push_back({PickInput::kCancel, event.xbutton.x_root, event.xbutton.y_root});
        }
        break;
      case KeyPress: {
        const KeySym key = XkbKeycodeToKeysym(display_, event.xkey.keycode, 0, 0);
        if (key == XK_Escape) inputs.push_back({PickInput::kCancel, 0, 0});
        if (key == XK_space) inputs.push_back({PickInput::kSkip, 0, 0});
        break;
      }
      default:
        break;
    }
  }
  return inputs;
}

void X11PointerPick::End() {
  if (!active_) return;
  active_ = false;
  XErrorTrap trap(display_);
  XUngrabKeyboard(display_, CurrentTime);
  XUngrabPointer(display_, CurrentTime);
  XSync(display_, False);
  DiscardEvents();
}

void X11PointerPick::DiscardEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

}  // namespace velmor::platform::x11
