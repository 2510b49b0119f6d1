/*
 * Tallies numbers and outside chances, and judges a game's bets against its number. CountNumbers
 * just repeats CountGame, so a full count and games added later give the same totals.
 */
#include "runner/gamelog/NumberStats.h"

#include <algorithm>

#include "shared/Payout.h"
#include "shared/WheelColour.h"

namespace velmor::runner::gamelog {

namespace {

bool IsNumber(const std::optional<int>& number) {
  return number && *number >= 0 && *number <= 36;
}

}  // namespace

bool IsRed(int number) {
  return number >= 0 && number <= 36 && WheelColourOf(number) == WheelColour::kRed;
}

NumberStats CountNumbers(const std::vector<GameRecord>& games) {
  NumberStats stats;
  for (const GameRecord& game : games) CountGame(stats, game);
  return stats;
}

void CountGame(NumberStats& stats, const GameRecord& game) {
  if (!IsNumber(game.number)) return;
  const int n = *game.number;
  ++stats.games;
  ++stats.per_number[n];
  // Zero belongs to no outside chance, and (0 - 1) % 3 would index columns with -1.
  if (n == 0) return;
  ++(IsRed(n) ? stats.red : stats.black);
  // 12 gives 11 / 12 = 0 and 13 gives 1.
  ++stats.dozens[(n - 1) / 12];
  ++stats.columns[(n - 1) % 3];
}

bool BetWins(int field, int number) {
  return ReturnFactor(field, number) > 0;
}

Outcome GameOutcome(const GameRecord& game) {
  if (game.bets.empty() || !IsNumber(game.number)) return Outcome::kOpen;
  // One winning chip makes the game a hit, whatever the others lost.
  for (int field : game.bets)
    if (BetWins(field, *game.number)) return Outcome::kHit;
  return Outcome::kMiss;
}

}  // namespace velmor::runner::gamelog
