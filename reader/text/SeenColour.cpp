#include "reader/text/SeenColour.h"

#include <algorithm>

namespace velmor::text {
namespace {

std::optional<WheelColour> AsWheelColour(SeenColour colour) {
  switch (colour) {
    case SeenColour::kRed:
      return WheelColour::kRed;
    case SeenColour::kGreen:
      return WheelColour::kGreen;
    case SeenColour::kBlack:
      return WheelColour::kBlack;
    case SeenColour::kNeutral:
    case SeenColour::kOther:
      break;
  }
  return std::nullopt;
}

}  // namespace

SeenColour ClassifyColour(Rgb c) {
  const int high = std::max({c.r, c.g, c.b});
  const int low = std::min({c.r, c.g, c.b});
  const int chroma = high - low;
  if (chroma >= 40) {
    // Red and green must clearly lead the other two channels: orange, gold, teal and pink are
    // none of the wheel's colours.
    if (c.r == high && chroma >= 50 && 10 * c.r >= 16 * std::max(c.g, c.b)) return SeenColour::kRed;
    if (c.g == high && 10 * c.g >= 13 * std::max(c.r, c.b)) return SeenColour::kGreen;
    if (chroma >= 60) return SeenColour::kOther;
  }
  const int luminance = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
  return luminance < 96 ? SeenColour::kBlack : SeenColour::kNeutral;
}

std::optional<WheelColour> ShownWheelColour(SeenColour digits, SeenColour patch) {
  if (digits == SeenColour::kOther || patch == SeenColour::kOther) return std::nullopt;
  if (patch == SeenColour::kNeutral) return AsWheelColour(digits);
  if (digits == SeenColour::kNeutral) return AsWheelColour(patch);
  // Both coloured: they agree, or coloured digits on a dark strip.
  if (digits == patch || patch == SeenColour::kBlack) return AsWheelColour(digits);
  return std::nullopt;
}

}  // namespace velmor::text
