#pragma once

#include <algorithm>
#include <cstdint>

namespace velmor::runner::simulation {

// The figures of a session that grow with its games, kept by its table spin by spin.
struct SessionTally {
  int games = 0;
  std::int64_t stakes = 0;
  std::int64_t wins = 0;  // paid back, the winning stakes included
  int hits = 0;           // games that paid anything
  // The lowest the bank was after the bets were placed and before a spin paid.
  std::int64_t lowest_bank = 0;
  int losing_run = 0;  // games in a row that paid back less than they staked, up to now
  int longest_losing_run = 0;

  // A spin that took `stakes` and paid `win`, leaving `bank`.
  void Add(std::int64_t spin_stakes, std::int64_t win, std::int64_t bank) {
    ++games;
    stakes += spin_stakes;
    wins += win;
    lowest_bank = std::min(lowest_bank, bank - win);
    if (win > 0) ++hits;
    losing_run = win < spin_stakes ? losing_run + 1 : 0;
    longest_losing_run = std::max(longest_losing_run, losing_run);
  }
};

}  // namespace velmor::runner::simulation
