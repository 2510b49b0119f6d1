#include "runner/simulation/NumberSource.h"

#include <random>

namespace velmor::runner::simulation {

FairWheel::FairWheel(std::uint64_t seed, std::uint64_t session) {
  const auto low = [](std::uint64_t value) { return static_cast<std::uint32_t>(value); };
  const auto high = [](std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); };
  std::seed_seq mixed{low(seed), high(seed), low(session), high(session)};
  std::array<std::uint32_t, 8> words{};
  mixed.generate(words.begin(), words.end());
  for (std::size_t i = 0; i < state_.size(); ++i) {
    state_[i] = std::uint64_t{words[2 * i]} | std::uint64_t{words[2 * i + 1]} << 32;
  }
  // The one state the generator cannot leave (it would draw 0 for ever).
  if (state_ == std::array<std::uint64_t, 4>{}) state_[0] = 1;
}

std::optional<int> NumberList::Next() {
  if (next_ >= numbers_.size()) return std::nullopt;
  return numbers_[next_++];
}

}  // namespace velmor::runner::simulation
