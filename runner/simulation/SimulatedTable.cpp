#include "runner/simulation/SimulatedTable.h"

#include <string>

#include "shared/FieldTable.h"
#include "shared/Payout.h"

namespace velmor::runner::simulation {
namespace {

// The payouts looked up, not worked out, for every spin of every session.
struct ReturnTable {
  ReturnTable() {
    for (int field = 0; field < kBetFieldCount; ++field) {
      for (int number = 0; number < kNumberFieldCount; ++number) {
        factors[field][number] = static_cast<std::int8_t>(ReturnFactor(field, number));
      }
    }
  }
  std::int8_t factors[kBetFieldCount][kNumberFieldCount];
};

const ReturnTable kReturns;

}  // namespace

SimulatedTable::SimulatedTable(NumberSource& numbers, std::int64_t bank)
    : numbers_(numbers), bank_(bank) {
  tally_.lowest_bank = bank;
}

// Bets and spins are called hundreds of millions of times by a simulation with nobody watching:
// telling the observers stays out of their way.
void SimulatedTable::PlaceBet(std::uint16_t count, std::uint16_t field) {
  if (Closed()) return;
  Stake(count, field);
  if (!observers_.empty()) TellBet(count, field);
}

void SimulatedTable::SpinWheel() {
  if (Closed()) return;
  Spin();
  if (!observers_.empty()) TellSpin();
}

void SimulatedTable::TellBet(std::uint16_t count, std::uint16_t field) {
  for (play::TableObserver* observer : observers_) observer->BetPlaced(count, field);
}

void SimulatedTable::TellSpin() {
  for (play::TableObserver* observer : observers_) observer->WheelSpun();
}

// The last game has been spun: the table takes nothing more.
inline bool SimulatedTable::Closed() {
  if (game_limit_ <= 0 || spins_ < game_limit_) return false;
  closed_ = attention_ = true;
  return true;
}

// A field outside the layout places nothing: on the screen the chip spot is clicked again.
inline void SimulatedTable::Stake(std::uint16_t count, std::uint16_t field) {
  if (field >= kBetFieldCount || count == 0) return;
  if (bank_ < count) {
    bet_refused_ = attention_ = true;
    return;
  }
  bank_ -= count;
  if (stakes_[field] == 0) staked_fields_[staked_field_count_++] = static_cast<std::uint8_t>(field);
  stakes_[field] += count;
  staked_ += count;
}

inline void SimulatedTable::Spin() {
  const std::optional<int> number = numbers_.Next();
  if (!number) {
    out_of_numbers_ = attention_ = true;
    return;
  }
  Pay(*number);
  ++spins_;
  if (game_limit_ <= 0 || spins_ % kGamesBetweenLooks == 0) attention_ = true;
}

// Settles the layout against the number and clears it.
inline void SimulatedTable::Pay(int number) {
  std::int64_t win = 0;
  if (number >= 0 && number < kNumberFieldCount) {
    for (int i = 0; i < staked_field_count_; ++i) {
      const int field = staked_fields_[i];
      win += stakes_[field] * kReturns.factors[field][number];
    }
  } else {
    for (int i = 0; i < staked_field_count_; ++i) {
      const int field = staked_fields_[i];
      win += stakes_[field] * ReturnFactor(field, number);
    }
  }
  const std::int64_t stakes = staked_;
  bank_ += win;
  ClearLayout();
  last_ = number;
  tally_.Add(stakes, win, bank_);
  if (on_spin) TellOutcome(SpinOutcome{number, stakes, win, bank_});
}

void SimulatedTable::TellOutcome(const SpinOutcome& outcome) {
  on_spin(outcome);
}

void SimulatedTable::ClearBets() {
  bank_ += staked_;
  ClearLayout();
}

void SimulatedTable::ClearLayout() {
  for (int i = 0; i < staked_field_count_; ++i) stakes_[staked_fields_[i]] = 0;
  staked_field_count_ = 0;
  staked_ = 0;
}

// Nothing is published here: the number is the one drawn, and no text is read for it.
script::QueryResult SimulatedTable::Query() {
  for (play::TableObserver* observer : observers_) observer->ReaderStarting();
  script::QueryResult result;
  result.number = last_;
  for (play::TableObserver* observer : observers_) observer->ReaderEnded(result);
  return result;
}

bool SimulatedTable::QueryAtOnce(std::int32_t& number) {
  if (!observers_.empty()) return false;
  number = last_;
  return true;
}

}  // namespace velmor::runner::simulation
