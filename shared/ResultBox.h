#pragma once

#include <cstdint>

#include "shared/SettingsStore.h"

namespace velmor {

// The box on the screen where a page writes the winning number: a result box, or a strip of the
// last numbers. Screen pixels, as the field points.
struct ResultBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ResultBox&) const = default;
};

// Which end of a strip holds the newest number.
enum class NewestEnd { kRight, kLeft };

// How the reader finds the result: the lit field (the default), or the number in the box.
struct ReadingWay {
  bool text = false;  // "readmode" is "text"
  ResultBox box;
  NewestEnd newest = NewestEnd::kRight;
};

// Reads "readmode", "rx" .. "rh" and "rend"; the numbers by the text-to-number rule.
ReadingWay LoadReadingWay(SettingsStore& store);
// Writes "readmode" ("text" or "lit").
void StoreReadingMode(SettingsStore& store, bool text);
// Writes "rx", "ry", "rw", "rh" as plain decimal text.
void StoreResultBox(SettingsStore& store, const ResultBox& box);

}  // namespace velmor
