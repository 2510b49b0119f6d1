#pragma once

namespace velmor::runner {

// What the runner window tells the parts that follow its play (stop key, game log) of the
// script's run; what the table does they learn as TableObserver. Each call comes on the window's
// thread, after the change it names.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void ScriptStarted() {}
  virtual void ScriptStopped() {}
  // The window has accepted its close (menu "Beenden" or the frame): the program ends, with or
  // without a script running.
  virtual void WindowClosing() {}
};

}  // namespace velmor::runner
