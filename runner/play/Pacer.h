#pragma once

#include <chrono>

namespace velmor::runner::play {

// The time of a play: when the next step runs, how long the wheel turns after a spin, and what
// happens while the reader runs. The window's pacer has timers; a simulation's lets no time
// pass. A session attaches itself and is called back.
class Pacer {
 public:
  // What a pacer calls back: the session it paces.
  class Client {
   public:
    // The next step is due.
    virtual void StepDue() = 0;
    // The wheel has stopped.
    virtual void SpinPauseOver() = 0;
    // Now and then while the wheel turns, from a pacer whose time passes.
    virtual void WheelTurning() {}
    // Steps are due one after the other, no time passing between them: until the table wants
    // to be looked at, the script stops, or max_steps_without_spin steps pass without a spin.
    virtual void StepsDue(int max_steps_without_spin) = 0;

   protected:
    ~Client() = default;
  };

  virtual ~Pacer() = default;

  // null: nobody is called back any more.
  virtual void Attach(Client* client) = 0;
  // Steps fall due one interval apart while this is on. Switching on what is on already does
  // not restart the interval.
  virtual void SetStepping(bool on) = 0;
  // A changed interval starts the wait for the next step again; the same one leaves it alone.
  virtual void SetStepInterval(std::chrono::milliseconds interval) = 0;
  // On: the wheel turns, and SpinPauseOver follows when it has stopped; a pause under way is
  // not started again. Off: no end follows.
  virtual void SetSpinPause(bool on) = 0;
  // Called again and again while the reader runs, which may take seconds.
  virtual void WhileReaderRuns() = 0;
};

}  // namespace velmor::runner::play
