#pragma once

#include <optional>
#include <set>

#include "platform/GlobalKey.h"

namespace velmor::platform {

// Global keys for tests: keys can be marked as held by another program, and a press is a call.
class FakeGlobalKey : public GlobalKey {
 public:
  bool Grab(HotKey key) override;
  void Release() override { held_.reset(); }
  bool TakePress() override;
  int EventDescriptor() const override { return -1; }

  // Test side.
  std::set<HotKey> taken_elsewhere;
  // A press of key: it counts only while this program holds that key, as on a real desktop.
  void Press(HotKey key);
  std::optional<HotKey> held() const { return held_; }
  int grabs() const { return grabs_; }

 private:
  std::optional<HotKey> held_;
  bool pressed_ = false;
  int grabs_ = 0;
};

}  // namespace velmor::platform
