#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace velmor::platform::gnome {

// Catches a screen-cast stream's PipeWireStreamAdded signal. D-Bus signals reach a receiver
// only through its thread's event loop; living on a thread of its own, this one can be waited
// for without running the caller's loop (which would run the caller's handlers meanwhile).
class StreamAddedSignal : public QObject {
  Q_OBJECT

 public:
  // The node, or none when the signal did not come within the bound.
  std::optional<std::uint32_t> Wait(std::chrono::milliseconds bound);

 public slots:
  void Added(uint node);

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::optional<std::uint32_t> node_;
};

}  // namespace velmor::platform::gnome
