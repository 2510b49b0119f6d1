#pragma once

#include <vector>

#include "runner/play/PlayTable.h"

namespace velmor::runner::play {

// Any script table (the simulated one) as a session plays it: the observers hear of every bet,
// spin and reading. Its reading returns at once, so there is nothing to do while it runs.
class FollowedTable : public PlayTable {
 public:
  explicit FollowedTable(script::ScriptTable& table) : table_(table) {}

  void AddObserver(TableObserver* observer) override { observers_.push_back(observer); }
  void SetWhileWaiting(std::function<void()> /*while_waiting*/) override {}
  bool ReadingWaits() const override { return false; }

  void PlaceBet(std::uint16_t count, std::uint16_t field) override;
  void SpinWheel() override;
  // A reading that fails still ends for the observers, as one that read nothing.
  script::QueryResult Query() override;
  bool NeedsAttention() const override { return table_.NeedsAttention(); }
  const bool* AttentionFlag() const override { return table_.AttentionFlag(); }

 private:
  // The table's reading; a reading that fails has ended for the observers.
  script::QueryResult Read();

  script::ScriptTable& table_;
  std::vector<TableObserver*> observers_;
};

}  // namespace velmor::runner::play
