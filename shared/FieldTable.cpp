/*
 * Moves screen points between memory and the settings store, where each coordinate is a text value
 * of its own, and rounds computed coordinates into range.
 */
#include "shared/FieldTable.h"

#include <cmath>
#include <limits>

#include "shared/TextToNumber.h"

namespace velmor {

std::int32_t RoundedCoordinate(double value) {
  using Limits = std::numeric_limits<std::int32_t>;
  if (std::isnan(value)) return 0;
  // The limits are checked before rounding, as converting a value outside the range would be
  // undefined. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (value <= Limits::min()) return Limits::min();
  if (value >= Limits::max()) return Limits::max();
  return static_cast<std::int32_t>(std::lround(value));
}

std::string FieldXName(int field) {
  return "x" + std::to_string(field);
}
std::string FieldYName(int field) {
  return "y" + std::to_string(field);
}

FieldTable LoadFieldTable(SettingsStore& store) {
  FieldTable table{};
  for (int n = 0; n < kFieldCount; ++n) table[n].x = TextToInt32(store.ReadSetting(FieldXName(n)));
  for (int n = 0; n < kFieldCount; ++n) table[n].y = TextToInt32(store.ReadSetting(FieldYName(n)));
  return table;
}

// Makes 96 separate writes, so an exception on the way leaves the earlier ones in the store.
void StoreFieldTable(SettingsStore& store, const FieldTable& table) {
  for (int n = 0; n < kFieldCount; ++n)
    store.WriteSetting(FieldXName(n), std::to_string(table[n].x));
  for (int n = 0; n < kFieldCount; ++n)
    store.WriteSetting(FieldYName(n), std::to_string(table[n].y));
}

FieldPoint LoadFieldPoint(SettingsStore& store, int field) {
  FieldPoint p;
  p.x = TextToInt32(store.ReadSetting(FieldXName(field)));
  p.y = TextToInt32(store.ReadSetting(FieldYName(field)));
  return p;
}

}  // namespace velmor
