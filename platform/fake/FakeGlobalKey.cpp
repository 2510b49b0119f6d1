#include "platform/fake/FakeGlobalKey.h"

namespace velmor::platform {

bool FakeGlobalKey::Grab(HotKey key) {
  held_.reset();
  if (taken_elsewhere.count(key) != 0) return false;
  held_ = key;
  ++grabs_;
  return true;
}

bool FakeGlobalKey::TakePress() {
  const bool pressed = pressed_;
  pressed_ = false;
  return pressed;
}

void FakeGlobalKey::Press(HotKey key) {
  if (held_ == key) pressed_ = true;
}

}  // namespace velmor::platform
