#pragma once

#include <functional>

#include "runner/play/TableObserver.h"
#include "runner/script/ScriptTable.h"

namespace velmor::runner::play {

// A table as a play session needs it: the script's table, which tells its observers what it did
// (only the table itself knows when the reader really starts) and calls something while it
// waits for the reader.
class PlayTable : public script::ScriptTable {
 public:
  // Observers are told in the order they were added; they must outlive the table's play.
  virtual void AddObserver(TableObserver* observer) = 0;
  // Called every few milliseconds while the reader runs.
  virtual void SetWhileWaiting(std::function<void()> while_waiting) = 0;
  // Whether a reading takes time in which other things happen (the reader runs while the window
  // repaints). A table whose reading returns at once says no.
  virtual bool ReadingWaits() const { return true; }
  // Reads what the table needs of the settings before it can be played (the desktop table: the
  // field points). Throws SuiteError when the settings cannot be read; may be called again.
  virtual void LoadSettings() {}
  // Called now and then while the wheel turns after a spin, by a pacer that lets time pass: a
  // table that reads what the page writes may look at it meanwhile.
  virtual void WatchWheel() {}
};

}  // namespace velmor::runner::play
