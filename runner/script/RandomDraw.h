#pragma once

#include <cstdint>

namespace velmor::script {

// RANDOM's generator, a linear congruential one; the draw is the upper half of state * 37,
// 0 to 36. Every interpreter of the language draws through this one rule.
inline std::uint32_t NextRandomDraw(std::uint32_t& state) {
  state = state * 134775813u + 1u;
  return static_cast<std::uint32_t>((std::uint64_t{state} * 37u) >> 32);
}

}  // namespace velmor::script
