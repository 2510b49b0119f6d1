#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runner/play/PlayTable.h"
#include "runner/script/ScriptTable.h"
#include "runner/simulation/NumberSource.h"
#include "runner/simulation/SessionTally.h"
#include "shared/FieldTable.h"

namespace velmor::runner::simulation {

// What one spin of a simulated table did.
struct SpinOutcome {
  int number = 0;
  std::int64_t stakes = 0;  // units placed since the spin before
  std::int64_t win = 0;     // units paid back, the stakes of the winning bets included
  std::int64_t bank = 0;    // after the payout
};

// A table that needs no screen: a bet places one unit of the bank on a field, a spin draws the
// next number from its source, pays by the shared payout rules and clears the layout, as the
// practice table does; a query gives the number of the last spin (255 before the first), as a
// number only. A play session plays it directly: its reading returns at once, and whoever
// observes it hears of every bet, spin and reading.
class SimulatedTable : public play::PlayTable {
 public:
  static constexpr int kBetFieldCount = velmor::kBetFieldCount;

  SimulatedTable(NumberSource& numbers, std::int64_t bank);

  void PlaceBet(std::uint16_t count, std::uint16_t field) override;
  void SpinWheel() override;
  script::QueryResult Query() override;
  // With nobody following the reading, the number of the last spin is all there is to it.
  bool QueryAtOnce(std::int32_t& number) override;
  void AddObserver(play::TableObserver* observer) override { observers_.push_back(observer); }
  void SetWhileWaiting(std::function<void()> /*while_waiting*/) override {}
  bool ReadingWaits() const override { return false; }
  // After a refused bet or spin, or the end of the numbers (the session ends), and every
  // kGamesBetweenLooks games (the session sees whether it was cancelled).
  bool NeedsAttention() const override { return attention_; }
  const bool* AttentionFlag() const override { return &attention_; }
  static constexpr int kGamesBetweenLooks = 1024;
  // After `games` spins the table is closed: the game that was spun last is still read, the
  // next bet or spin is refused, and the session ends there. Without a limit every spin wants
  // attention.
  void SetGameLimit(int games) { game_limit_ = games; }
  bool closed() const { return closed_; }
  // The session has looked.
  void AttentionTaken() { attention_ = false; }
  // Gives the stakes of a game that was never spun back to the bank.
  void ClearBets();

  // Set when a bet found the bank too small (the bet was refused) or a spin found no number
  // left: the session ends.
  bool bet_refused() const { return bet_refused_; }
  bool out_of_numbers() const { return out_of_numbers_; }
  std::int64_t bank() const { return bank_; }
  int spins() const { return spins_; }
  // The session's figures so far; its lowest bank starts at the bank the table started with.
  const SessionTally& tally() const { return tally_; }
  // Called after every spin, when set.
  std::function<void(const SpinOutcome&)> on_spin;

 private:
  bool Closed();
  void Stake(std::uint16_t count, std::uint16_t field);
  void Spin();
  void Pay(int number);
  [[gnu::noinline]] void TellBet(std::uint16_t count, std::uint16_t field);
  [[gnu::noinline]] void TellSpin();
  [[gnu::noinline]] void TellOutcome(const SpinOutcome& outcome);
  void ClearLayout();

  NumberSource& numbers_;
  std::int64_t bank_;
  std::array<std::int64_t, kBetFieldCount> stakes_{};
  // The fields with a stake, in the order of their first bet: a spin settles only these.
  std::array<std::uint8_t, kBetFieldCount> staked_fields_{};
  int staked_field_count_ = 0;
  std::int64_t staked_ = 0;
  int last_ = 255;  // the reader's "none" before the first spin
  int spins_ = 0;
  bool bet_refused_ = false;
  bool out_of_numbers_ = false;
  bool attention_ = false;
  std::vector<play::TableObserver*> observers_;
  int game_limit_ = 0;
  bool closed_ = false;
  SessionTally tally_;
};

}  // namespace velmor::runner::simulation
