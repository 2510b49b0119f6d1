#pragma once

#include <cstdint>
#include <optional>

#include "shared/WheelColour.h"

namespace velmor::text {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// What a colour on the page looks like as far as the wheel is concerned: red, green or black,
// neutral (white, grey, light), or something else (blue, gold, ...).
enum class SeenColour { kNeutral, kRed, kGreen, kBlack, kOther };

SeenColour ClassifyColour(Rgb colour);

// The wheel colour that digits of colour `digits` on a patch of colour `patch` show: the one
// that is not neutral (white digits on red: red; black digits on a light strip: black), the
// digits' own on a black strip; empty when the two say nothing or disagree.
std::optional<WheelColour> ShownWheelColour(SeenColour digits, SeenColour patch);

}  // namespace velmor::text
