#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"

namespace velmor::text {

// A coarse summary of a box's pixels, to tell whether the page changed what it shows: the mean
// colour of each cell of a grid of cells of about 3x3 pixels, so that a new number, a
// placeholder, a blank or a moved strip count as a change, but anti-aliasing noise does not.
struct BoxFingerprint {
  static BoxFingerprint Of(const platform::ScreenImage& box);
  bool DiffersFrom(const BoxFingerprint& other) const;
  std::string ToText() const;  // for a command line: [0-9a-f]+
  static std::optional<BoxFingerprint> FromText(std::string_view text);

  bool operator==(const BoxFingerprint&) const = default;

  int width = 0;  // of the box, in pixels
  int height = 0;
  int columns = 0;  // of the grid
  int rows = 0;
  std::vector<std::uint8_t> cells;  // R, G, B of each cell, row by row
};

}  // namespace velmor::text
