#pragma once

#include <array>
#include <vector>

#include "runner/gamelog/GameRecord.h"

namespace velmor::runner::gamelog {

// How often each number came, and the outside chances it falls in. Games without a number
// (255 or nothing published) count nowhere.
struct NumberStats {
  std::array<int, 37> per_number{};
  int red = 0;
  int black = 0;
  std::array<int, 3> dozens{};   // 1-12, 13-24, 25-36
  std::array<int, 3> columns{};  // 1, 4 .. 34; 2, 5 .. 35; 3, 6 .. 36
  int games = 0;
};

bool IsRed(int number);
NumberStats CountNumbers(const std::vector<GameRecord>& games);
// Adds one game to stats, as CountNumbers would have counted it.
void CountGame(NumberStats& stats, const GameRecord& game);

// Whether a bet on field (0 .. 36 a number, 37 .. 39 the columns 3 .. 36, 2 .. 35 and
// 1 .. 34, 40 .. 42 the dozens) wins when number comes. Zero loses every outside bet.
bool BetWins(int field, int number);

enum class Outcome { kHit, kMiss, kOpen };  // open: no bets, or no number read
Outcome GameOutcome(const GameRecord& game);

}  // namespace velmor::runner::gamelog
