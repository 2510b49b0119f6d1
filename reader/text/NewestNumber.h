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

// Which colour is taken for the background.
enum class Background {
  kCommonest,  // the box's commonest colour
  kRim,        // the commonest colour along the box's rim
};

// Whether the box's rim shows mostly another colour than the box as a whole: a patch on the
// page, a frame, or a strip full of patches, where either may be the background.
bool RimShowsAnotherColour(const platform::ScreenImage& box);

// Separates the ink from the background (the ink is what lies far from it, whichever is
// darker), cuts away a frame and the page around a patch (shapes along
// most of an edge), and takes the group of shapes nearest the newest end, scaled up by a whole
// factor to about digit_pixels high.
PreparedBox PrepareNewestNumber(const platform::ScreenImage& box, NewestEnd newest,
                                int digit_pixels, Background background);

}  // namespace velmor::text
