#pragma once

#include <array>
#include <string>

#include "shared/FieldTable.h"

namespace velmor::setup {

// The numbers 1 .. 36 lie in twelve columns of three (1, 2, 3 in the first, 34, 35, 36 in the
// last), so the points of the four corner numbers 1, 3, 34 and 36 fix all the others. The two
// grid axes are taken from the corners themselves, so a scaled, rotated or upright table works
// as well as a plain one; four corners rather than three also absorb a little distortion.
struct GridFill {
  std::array<FieldPoint, kNumberFieldCount> numbers{};  // by number; [0] is not part of the grid
  std::string refusal;  // why the corners make no grid; empty when they do
  bool ok() const { return refusal.empty(); }
};

GridFill FillNumberGrid(const FieldTable& fields);

inline constexpr std::array<int, 4> kGridCorners{1, 3, 34, 36};

}  // namespace velmor::setup
