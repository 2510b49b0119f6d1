#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Processes.h"
#include "runner/ReaderLaunch.h"
#include "runner/TableObserver.h"
#include "runner/script/ScriptTable.h"
#include "shared/FieldTable.h"
#include "shared/SettingsStore.h"

namespace velmor::runner {

// The table on the screen: bets and the spin are clicks at the field points, a query runs the
// reader and reads what it published from the settings store. No window: whoever plays hands it
// the field points and, for the wait, something to do while the reader runs.
class DesktopTable : public script::ScriptTable {
 public:
  // own_folder: where the reader is looked for first (the runner's folder).
  DesktopTable(platform::Desktop& desktop, platform::Processes& processes, SettingsStore& store,
               std::string own_folder);

  void SetFields(const FieldTable& fields) { fields_ = fields; }
  const FieldTable& Fields() const { return fields_; }
  // Called every few milliseconds while the reader runs (a window repaints there).
  void SetWhileWaiting(std::function<void()> while_waiting) {
    while_waiting_ = std::move(while_waiting);
  }
  void SetReaderWaitBound(std::chrono::milliseconds bound) { wait_bound_ = bound; }
  // Observers are told in the order they were added; they must outlive the table.
  void AddObserver(TableObserver* observer) { observers_.push_back(observer); }

  void PlaceBet(std::uint16_t count, std::uint16_t field) override;
  void SpinWheel() override;
  // Empties "erg" and "run" (a reader that publishes nothing must not leave the last game's
  // result to be taken for this one), runs the reader hidden and waits, then reads both once.
  // A store that refuses the emptying throws SuiteError before the reader starts.
  script::QueryResult Query() override;

 private:
  script::QueryResult ReadResult(std::int32_t exit_code);

  platform::Desktop& desktop_;
  platform::Processes& processes_;
  SettingsStore& store_;
  const std::string own_folder_;
  FieldTable fields_{};
  std::function<void()> while_waiting_;
  std::chrono::milliseconds wait_bound_ = kReaderWaitBound;
  std::vector<TableObserver*> observers_;
};

}  // namespace velmor::runner
