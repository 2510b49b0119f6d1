#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "platform/GlobalKey.h"

namespace velmor::platform::x11 {

// A passive key grab on the root window, through a connection of its own: the key events come
// to this connection only, so nothing else in the program reads them away. Use the object from
// one thread.
//
// The server matches a grab on the exact modifier state, so the key is grabbed once more with
// Caps Lock and with Num Lock on; otherwise it would not work while either is lit.
class X11GlobalKey final : public GlobalKey {
 public:
  // Throws SuiteError when the display cannot be opened.
  X11GlobalKey();
  ~X11GlobalKey() override;
  X11GlobalKey(const X11GlobalKey&) = delete;
  X11GlobalKey& operator=(const X11GlobalKey&) = delete;

  bool Grab(HotKey key) override;
  void Release() override;
  bool TakePress() override;
  int EventDescriptor() const override;

 private:
  struct Combination {
    KeyCode code = 0;
    unsigned modifiers = 0;
  };
  std::vector<unsigned> LockVariants() const;
  void Ungrab(const Combination& combination);

  Display* display_ = nullptr;
  Window root_ = 0;
  unsigned num_lock_mask_ = 0;
  std::optional<Combination> held_;
};

}  // namespace velmor::platform::x11
