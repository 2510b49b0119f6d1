#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shared/SettingsStore.h"

namespace velmor {

// The table's fields as every program numbers them: 0 .. 36 the numbers, then the columns and
// the dozens (the bet fields end there), then the buttons and the banner.
constexpr int kFieldCount = 48;
constexpr int kNumberFieldCount = 37;  // fields 0 .. 36
// The columns ("2 to 1", R1 .. R3 on the setup tool's buttons), named by their lowest number.
constexpr int kColumnThreeField = 37;  // 3, 6 .. 36
constexpr int kColumnTwoField = 38;    // 2, 5 .. 35
constexpr int kColumnOneField = 39;    // 1, 4 .. 34
constexpr int kFirstDozenField = 40;   // 1 .. 12; 41: 13 .. 24; 42: 25 .. 36
constexpr int kDozenCount = 3;
constexpr int kBetFieldCount = 43;  // 0 .. 42: a bet goes on a number, a column or a dozen
constexpr int kLastBetTarget = kBetFieldCount - 1;
static_assert(kColumnThreeField == kNumberFieldCount && kFirstDozenField == kColumnOneField + 1 &&
              kBetFieldCount == kFirstDozenField + kDozenCount);
constexpr int kSpinField = 43;
constexpr int kClearField = 44;
constexpr int kChipOneField = 45;
constexpr int kBannerField = 46;
constexpr int kChipHalfField = 47;

// One screen point, as every program holds it: signed, so that a monitor left of or above the
// primary one (negative coordinates) can be played as well as any other.
struct FieldPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const FieldPoint&) const = default;
};

// A computed coordinate (a scaled or interpolated pixel), rounded to the nearest pixel and held
// within the range of a FieldPoint.
std::int32_t RoundedCoordinate(double value);

using FieldTable = std::array<FieldPoint, kFieldCount>;

// "x17", "y0": the value names of one coordinate.
std::string FieldXName(int field);
std::string FieldYName(int field);

// Reads x0 .. x47, then y0 .. y47, each by the suite's text-to-number rule.
FieldTable LoadFieldTable(SettingsStore& store);
// Writes x0 .. x47, then y0 .. y47, as plain decimal text ("-5" left of the primary monitor).
void StoreFieldTable(SettingsStore& store, const FieldTable& table);

// One field's point, read the same way (the reader reads each point when it needs it).
FieldPoint LoadFieldPoint(SettingsStore& store, int field);

}  // namespace velmor
