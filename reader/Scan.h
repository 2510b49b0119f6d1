#pragma once

#include <cstdint>

namespace velmor::reader {

enum class ScanPhase : std::uint8_t {
  AwaitMove = 0,
  AwaitProbe = 1,
  AwaitPublish = 2,
  Published = 3
};

// One run's search for the winning number, driven tick by tick by the reader's timers: the lit
// way over the number fields, or the text way in the result box. Each tick does one small piece
// of work and returns; failures propagate to the caller.
class Scan {
 public:
  virtual ~Scan() = default;
  virtual void PublishTick() = 0;
  virtual void StopOrMoveTick() = 0;  // the stop request, then what is due before a step
  virtual void StepTick() = 0;        // one scan step
  // Ends the program at once without publishing (the stop key).
  virtual void Abort(int exit_code) = 0;
  virtual ScanPhase phase() const = 0;
  // True once the scan has asked to end the program; every later tick does nothing.
  virtual bool ended() const = 0;
};

}  // namespace velmor::reader
