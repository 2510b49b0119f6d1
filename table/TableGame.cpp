/*
 * Keeps the money and the wheel of one table. A bet moves the chip's value from bank_ to stakes_;
 * StartSpin draws into pending_, which blocks betting and clearing until FinishSpin pays out,
 * empties the stakes and resets pending_. A bank in a log line is the balance after the step.
 */
#include "table/TableGame.h"

#include <cstdlib>
#include <utility>

#include "shared/Payout.h"

namespace velmor::table {

namespace {

const char* ChipText(Chip chip) {
  switch (chip) {
    case Chip::kOne:
      return "1";
    case Chip::kHalf:
      return "0.5";
    case Chip::kNone:
      break;
  }
  return "none";
}

}  // namespace

Cents ChipValue(Chip chip) {
  switch (chip) {
    case Chip::kOne:
      return 100;
    case Chip::kHalf:
      return 50;
    case Chip::kNone:
      break;
  }
  return 0;
}

std::string FormatMoney(Cents amount) {
  std::string sign = amount < 0 ? "-" : "";
  const Cents magnitude = std::llabs(amount);
  std::string text = sign + std::to_string(magnitude / 100);
  const Cents cents = magnitude % 100;
  if (cents != 0) {
    // Pads and trims the cents: 950 gives "9.5", 905 gives "9.05", 925 gives "9.25".
    text += cents % 10 == 0 ? "." + std::to_string(cents / 10)
                            : (cents < 10 ? ".0" : ".") + std::to_string(cents);
  }
  return text;
}

TableGame::TableGame(std::uint32_t seed, Cents bank, LogSink log)
    : wheel_(seed), bank_(bank), log_(std::move(log)) {
  Log("open seed=" + std::to_string(seed) + " bank=" + FormatMoney(bank_));
}

void TableGame::SelectChip(Chip chip) {
  chip_ = chip;
  Log(std::string("chip ") + ChipText(chip));
}

bool TableGame::PlaceBet(int field) {
  // The field is checked here because stakes_ is indexed without a check below.
  if (chip_ == Chip::kNone || spinning() || field < 0 || field >= kBetFieldCount) return false;
  const Cents value = ChipValue(chip_);
  if (value > bank_) {
    Log("refused field=" + std::to_string(field) + " chip=" + ChipText(chip_) +
        " bank=" + FormatMoney(bank_));
    return false;
  }
  bank_ -= value;
  // Repeated bets on one field add up.
  stakes_[field] += value;
  Log("bet field=" + std::to_string(field) + " chip=" + ChipText(chip_) +
      " bank=" + FormatMoney(bank_));
  return true;
}

void TableGame::ClearBets() {
  if (spinning()) return;
  for (Cents& stake : stakes_) {
    bank_ += stake;
    stake = 0;
  }
  Log("clear bank=" + FormatMoney(bank_));
}

bool TableGame::StartSpin() {
  if (spinning()) return false;
  // The number is fixed at the start of the spin, so how long the caller waits before FinishSpin
  // cannot change it.
  pending_ = Draw();
  lit_.reset();
  Log("spin");
  return true;
}

void TableGame::FinishSpin() {
  // Without a spin under way this does nothing, so a second call cannot pay twice.
  if (!pending_) return;
  const int winning = *pending_;
  pending_.reset();
  Cents paid = 0;
  for (int field = 0; field < kBetFieldCount; ++field) {
    // The stake left the bank when it was placed and the factor includes it: 100 on a straight hit
    // returns 3600, a gain of 3500. Lost stakes have factor 0 and simply vanish here.
    paid += stakes_[field] * ReturnFactor(field, winning);
    stakes_[field] = 0;
  }
  bank_ += paid;
  lit_ = winning;
  results_.push_back(winning);
  ++spins_;
  Log("result " + std::to_string(winning) + " paid=" + FormatMoney(paid) +
      " bank=" + FormatMoney(bank_));
}

Cents TableGame::stake(int field) const {
  return field >= 0 && field < kBetFieldCount ? stakes_[field] : 0;
}

// Rejection keeps the 37 numbers equally likely and the sequence the same on every standard
// library, unlike std::uniform_int_distribution.
int TableGame::Draw() {
  constexpr auto kPockets = static_cast<std::uint32_t>(kNumberFieldCount);
  // The largest multiple of 37 in range is 4294967289. The 7 values from there up are drawn again,
  // since they would favour the numbers 0 to 6.
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kPockets;
  std::uint32_t value = 0;
  do {
    value = static_cast<std::uint32_t>(wheel_());
  } while (value >= kLimit);
  return static_cast<int>(value % kPockets);
}

void TableGame::Log(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace velmor::table
