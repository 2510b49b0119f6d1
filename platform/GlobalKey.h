#pragma once

#include <memory>

#include "base/Text.h"

namespace velmor::platform {

// The keys the suite can hold as its stop key.
enum class HotKey { kPause, kCtrlAltS };

// The key as the user reads it on the keyboard.
inline const char* HotKeyName(HotKey key) {
  return key == HotKey::kPause ? VELMOR_TEXT("velmor::platform::HotKey", "Pause")
                               : VELMOR_TEXT("velmor::platform::HotKey", "Strg+Alt+S");
}

// A key that reaches this program whichever window has the focus. One key at a time: a grab
// replaces the key held before.
class GlobalKey {
 public:
  virtual ~GlobalKey() = default;

  // Takes the key for this program. False when another program holds it; nothing is held then.
  virtual bool Grab(HotKey key) = 0;
  virtual void Release() = 0;
  // True when the key held was pressed since the last call. Never waits.
  virtual bool TakePress() = 0;
  // A descriptor that turns readable when a press may be waiting; -1 when the caller must poll.
  virtual int EventDescriptor() const = 0;
};

// The global keys of this session; nullptr when the desktop offers none.
std::unique_ptr<GlobalKey> OpenSystemGlobalKey();

}  // namespace velmor::platform
