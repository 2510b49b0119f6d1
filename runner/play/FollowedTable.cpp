/*
 * Passes bets, spins and readings to the wrapped table and tells the observers about them in the
 * order they were added.
 */
#include "runner/play/FollowedTable.h"

#include <exception>
#include <string>
#include <utility>

namespace velmor::runner::play {

void FollowedTable::PlaceBet(std::uint16_t count, std::uint16_t field) {
  // The table goes first: if it throws, no observer hears of a bet that was not placed.
  table_.PlaceBet(count, field);
  for (TableObserver* observer : observers_) observer->BetPlaced(count, field);
}

void FollowedTable::SpinWheel() {
  table_.SpinWheel();
  for (TableObserver* observer : observers_) observer->WheelSpun();
}

namespace {

script::QueryResult Failed(std::string text) {
  script::QueryResult failed;
  failed.exit_code = -1;
  failed.read_error = std::move(text);
  return failed;
}

}  // namespace

script::QueryResult FollowedTable::Query() {
  for (TableObserver* observer : observers_) observer->ReaderStarting();
  // On failure Read has already told the observers and throws, so the loop below runs only for a
  // reading that returned, and the end is not reported twice.
  script::QueryResult result = Read();
  for (TableObserver* observer : observers_) observer->ReaderEnded(result);
  return result;
}

// Whoever waits for the end (the session's steps, the stop key's grab) must not wait on when
// the reading fails.
script::QueryResult FollowedTable::Read() {
  const auto ended = [this](const script::QueryResult& result) {
    for (TableObserver* observer : observers_) observer->ReaderEnded(result);
  };
  try {
    return table_.Query();
  } catch (const std::exception& e) {
    ended(Failed(e.what()));
    throw;
  } catch (...) {
    ended(Failed("Unknown error"));
    throw;
  }
}

}  // namespace velmor::runner::play
