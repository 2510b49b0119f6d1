#pragma once

#include <cstdint>

namespace velmor::runner {

// What the runner window tells the parts that follow its play (stop key, game log). Each call
// comes on the window's thread, after the action it names.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void ScriptStarted() {}
  virtual void ScriptStopped() {}
  virtual void BetPlaced(std::uint16_t /*count*/, std::uint16_t /*field*/) {}
  virtual void WheelSpun() {}
  // Around the wait for the reader: before it is started, and once it has ended.
  virtual void ReaderStarting() {}
  virtual void ReaderEnded(std::int32_t /*exit_code*/) {}
};

}  // namespace velmor::runner
