#include "shared/FieldTable.h"

#include "shared/TextToNumber.h"

namespace velmor {

std::string FieldXName(int field) {
  return "x" + std::to_string(field);
}
std::string FieldYName(int field) {
  return "y" + std::to_string(field);
}

FieldTable LoadFieldTable(SettingsStore& store) {
  FieldTable table{};
  for (int n = 0; n < kFieldCount; ++n)
    table[n].x = TextToCoordinate(store.ReadSetting(FieldXName(n)));
  for (int n = 0; n < kFieldCount; ++n)
    table[n].y = TextToCoordinate(store.ReadSetting(FieldYName(n)));
  return table;
}

void StoreFieldTable(SettingsStore& store, const FieldTable& table) {
  for (int n = 0; n < kFieldCount; ++n)
    store.WriteSetting(FieldXName(n), std::to_string(table[n].x));
  for (int n = 0; n < kFieldCount; ++n)
    store.WriteSetting(FieldYName(n), std::to_string(table[n].y));
}

WidePoint LoadWidePoint(SettingsStore& store, int field) {
  WidePoint p;
  p.x = TextToInt32(store.ReadSetting(FieldXName(field)));
  p.y = TextToInt32(store.ReadSetting(FieldYName(field)));
  return p;
}

}  // namespace velmor
