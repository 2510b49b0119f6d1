#pragma once

#include <cstdint>
#include <optional>
#include <random>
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
// and sessions near each other share nothing; the draw takes the generator's raw output, not a
// library distribution whose mapping may differ.
class FairWheel : public NumberSource {
 public:
  FairWheel(std::uint64_t seed, std::uint64_t session);
  std::optional<int> Next() override;

 private:
  std::mt19937_64 engine_;
};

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
