#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::runner::simulation {

// Where a simulated table's numbers come from, one per spin.
class NumberSource {
 public:
  virtual ~NumberSource() = default;
  // The next number 0 .. 36; nullopt when the source has run out.
  virtual std::optional<int> Next() = 0;
};

// A fair single-zero wheel. The same seed and session give the same numbers on every machine:
// the stream is seeded through std::seed_seq, whose mixing the standard fixes, so that seeds
// and sessions near each other share nothing. The generator is xoshiro256** (Blackman and
// Vigna), a few shifts and a multiplication a draw, and the draw maps its output to 0 .. 36 by
// multiplying (Lemire's method, the few biased outputs drawn again), not through a library
// distribution whose mapping may differ between libraries.
class FairWheel : public NumberSource {
 public:
  FairWheel(std::uint64_t seed, std::uint64_t session);
  std::optional<int> Next() override { return Draw(); }
  int Draw();

 private:
  std::uint64_t NextBits();

  std::array<std::uint64_t, 4> state_{};
};

inline std::uint64_t FairWheel::NextBits() {
  const auto rotate = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
  const std::uint64_t shifted = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= shifted;
  state_[3] = rotate(state_[3], 45);
  return result;
}

inline int FairWheel::Draw() {
  // The upper half of bits * 37 is the number; the products whose lower half falls below
  // 2^64 mod 37 would make some numbers come up once more often than others in 2^64.
  __extension__ using Product = unsigned __int128;
  constexpr std::uint64_t kBiased = (std::uint64_t{0} - 37) % 37;
  for (;;) {
    const Product product = Product{NextBits()} * 37;
    if (static_cast<std::uint64_t>(product) >= kBiased) {
      return static_cast<int>(product >> 64);
    }
  }
}

// Numbers the table really drew (a file, the game log), replayed in order once.
class NumberList : public NumberSource {
 public:
  explicit NumberList(const std::vector<int>& numbers) : numbers_(numbers) {}
  std::optional<int> Next() override;

 private:
  const std::vector<int>& numbers_;
  std::size_t next_ = 0;
};

}  // namespace velmor::runner::simulation
