#include "platform/gnome/StreamAddedSignal.h"

namespace velmor::platform::gnome {

std::optional<std::uint32_t> StreamAddedSignal::Wait(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(mutex_);
  added_.wait_for(lock, bound, [this] { return node_.has_value(); });
  return node_;
}

void StreamAddedSignal::Added(uint node) {
  std::lock_guard<std::mutex> lock(mutex_);
  node_ = node;
  added_.notify_all();
}

}  // namespace velmor::platform::gnome
