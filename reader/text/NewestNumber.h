#pragma once

#include <cstdint>
#include <vector>

#include "platform/Desktop.h"
#include "reader/text/SeenColour.h"
#include "shared/ResultBox.h"

namespace velmor::text {

// The newest number of a box, cut out and prepared for the recogniser.
struct NumberPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;   // dark digits on white, scaled up and padded, row by row
  int copies = 1;                   // of the number, side by side
  int shapes = 0;                   // the separate ink shapes of one copy: one per digit
  bool may_be_joined_pair = false;  // one shape wide enough for two digits run together
  Rgb digits;                       // the mean colour of the digits' ink
  Rgb patch;                        // and of the background around them
};

enum class BoxContent {
  kNumber,   // a number to recognise
  kBlank,    // no ink apart from a frame
  kCut,      // the newest number runs into the box's edge
  kUnclear,  // where the newest number ends is not plain
};

struct PreparedBox {
  BoxContent content = BoxContent::kBlank;
  NumberPicture number;  // for kNumber
};

// Separates the ink from the background (the box's commonest colour; the ink is what lies far
// from it, whichever is darker), cuts away a frame and the page around a patch (shapes along
// most of an edge), and takes the group of shapes nearest the newest end, scaled up by a whole
// factor to about digit_pixels high.
PreparedBox PrepareNewestNumber(const platform::ScreenImage& box, NewestEnd newest,
                                int digit_pixels);

}  // namespace velmor::text
