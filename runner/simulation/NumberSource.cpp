#include "runner/simulation/NumberSource.h"

namespace velmor::runner::simulation {

FairWheel::FairWheel(std::uint64_t seed, std::uint64_t session) {
  const auto low = [](std::uint64_t value) { return static_cast<std::uint32_t>(value); };
  const auto high = [](std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); };
  std::seed_seq mixed{low(seed), high(seed), low(session), high(session)};
  engine_.seed(mixed);
}

std::optional<int> FairWheel::Next() {
  // Draws past the last whole round of 37 would favour the low numbers.
  constexpr std::uint64_t kLimit = ~std::uint64_t{0} - (~std::uint64_t{0} % 37 + 1) % 37;
  for (;;) {
    const std::uint64_t raw = engine_();
    if (raw <= kLimit) return static_cast<int>(raw % 37);
  }
}

std::optional<int> NumberList::Next() {
  if (next_ >= numbers_.size()) return std::nullopt;
  return numbers_[next_++];
}

}  // namespace velmor::runner::simulation
