#pragma once

#include <string>

#include "runner/play/TableObserver.h"

namespace velmor::runner::play {

// Follows a play session (the window, the game log, the stop key): the script's run, its steps
// and errors, and, as TableObserver, what the table did. Each call comes on the thread that
// plays, after the change it names.
class PlayObserver : public TableObserver {
 public:
  virtual void ScriptStarted() {}
  virtual void ScriptStopped() {}
  // A step of the running script has run (also one that ended in an error).
  virtual void StepRan() {}
  // The play showed an error; the box has been closed.
  virtual void ErrorShown(const std::string& /*text*/) {}
  // The play is over: the program ends, with or without a script running.
  virtual void PlayEnding() {}
};

}  // namespace velmor::runner::play
