#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Processes.h"
#include "runner/BoxWatch.h"
#include "runner/ReaderLaunch.h"
#include "runner/play/PlayTable.h"
#include "runner/play/TableObserver.h"
#include "runner/script/ScriptTable.h"
#include "shared/FieldTable.h"
#include "shared/ResultBox.h"
#include "shared/SettingsStore.h"

namespace velmor::runner {

// The table on the screen: bets and the spin are clicks at the field points, a query runs the
// reader and reads what it published from the settings store. No window: the field points come
// from the store when whoever plays asks for them, and for the wait it is handed something to do
// while the reader runs.
class DesktopTable : public play::PlayTable {
 public:
  // own_folder: where the reader is looked for first (the runner's folder).
  DesktopTable(platform::Desktop& desktop, platform::Processes& processes, SettingsStore& store,
               std::string own_folder);

  void SetFields(const FieldTable& fields) { fields_ = fields; }
  const FieldTable& Fields() const { return fields_; }
  void SetReaderWaitBound(std::chrono::milliseconds bound) { wait_bound_ = bound; }
  const BoxWatch& Watch() const { return box_watch_; }

  // play::PlayTable
  void AddObserver(play::TableObserver* observer) override { observers_.push_back(observer); }
  // Called every few milliseconds while the reader runs (a window repaints there).
  void SetWhileWaiting(std::function<void()> while_waiting) override {
    while_waiting_ = std::move(while_waiting);
  }
  // The field points, from the store.
  void LoadSettings() override;

  void PlaceBet(std::uint16_t count, std::uint16_t field) override;
  // With the text way (read from the store each time), also keeps what the result box shows
  // just before the click.
  void SpinWheel() override;
  // With the text way: one look at the result box, to see whether the page changed it.
  void WatchWheel() override { box_watch_.Look(); }
  // Empties "erg" and "run" (a reader that publishes nothing must not leave the last game's
  // result to be taken for this one), runs the reader hidden and waits, then reads both once.
  // A reader of the text way hears what the box showed around the last spin.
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
  std::vector<play::TableObserver*> observers_;
  BoxWatch box_watch_{desktop_};
};

}  // namespace velmor::runner
