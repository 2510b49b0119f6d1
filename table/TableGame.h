#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "shared/FieldTable.h"

namespace velmor::table {

// Money in cents: the 0,5 chip is 50, the 1 chip 100.
using Cents = std::int64_t;

enum class Chip { kNone, kOne, kHalf };

Cents ChipValue(Chip chip);

// "100", "99.5", "0.25": the shortest form, for log lines and the status line.
std::string FormatMoney(Cents amount);

// One single-zero table: a bank, the stakes on the bet fields, the chosen chip and a seeded
// wheel. Every bet, spin and result is told to the log sink as one line (see README.md).
class TableGame {
 public:
  using LogSink = std::function<void(const std::string&)>;

  TableGame(std::uint32_t seed, Cents bank, LogSink log = {});

  void SelectChip(Chip chip);
  // Places the chosen chip on `field`. False, and nothing changes, when no chip is chosen, the
  // wheel is turning, the field is no bet target or the bank cannot cover the chip (logged).
  bool PlaceBet(int field);
  // Gives the stakes back to the bank.
  void ClearBets();
  // Draws the number and closes the betting; false while a spin is already under way.
  bool StartSpin();
  // Pays the bets on the drawn number, clears the layout and lights the number.
  void FinishSpin();

  bool spinning() const { return pending_.has_value(); }
  Chip chip() const { return chip_; }
  Cents bank() const { return bank_; }
  Cents stake(int field) const;
  // The number of the last finished spin.
  std::optional<int> lit() const { return lit_; }
  int spins() const { return spins_; }
  // Every drawn number of the finished spins, the oldest first.
  const std::vector<int>& results() const { return results_; }

 private:
  int Draw();
  void Log(const std::string& line) const;

  std::mt19937 wheel_;
  Cents bank_;
  LogSink log_;
  Chip chip_ = Chip::kNone;
  std::array<Cents, kBetFieldCount> stakes_{};
  std::optional<int> pending_;
  std::optional<int> lit_;
  std::vector<int> results_;
  int spins_ = 0;
};

}  // namespace velmor::table
