#pragma once

#include <cstdint>

#include "runner/script/ScriptTable.h"

namespace velmor::runner::play {

// Follows what a table does for the script: the play session, and through it the game log and
// the stop key. Each call comes after the action it names, on the thread that plays.
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual void BetPlaced(std::uint16_t /*count*/, std::uint16_t /*field*/) {}
  virtual void WheelSpun() {}
  // Around the reader's run: before it is started, and once it has ended and its result has
  // been read (the same value the script takes).
  virtual void ReaderStarting() {}
  virtual void ReaderEnded(const script::QueryResult& /*result*/) {}
};

}  // namespace velmor::runner::play
