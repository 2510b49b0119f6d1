// The colours a page gives its numbers, and which wheel colour digits on a patch show.
#include <gtest/gtest.h>

#include "reader/text/SeenColour.h"

namespace velmor::text {
namespace {

TEST(SeenColourTest, ClassifiesTheColoursPagesUse) {
  struct Case {
    Rgb colour;
    SeenColour seen;
  } cases[] = {
      {{0xc8, 0x10, 0x1e}, SeenColour::kRed},     {{0x8b, 0x00, 0x00}, SeenColour::kRed},
      {{0xe5, 0x39, 0x35}, SeenColour::kRed},     {{0x0b, 0x8a, 0x2f}, SeenColour::kGreen},
      {{0x00, 0x64, 0x00}, SeenColour::kGreen},   {{0x2e, 0x7d, 0x32}, SeenColour::kGreen},
      {{0x1a, 0x1a, 0x1a}, SeenColour::kBlack},   {{0x00, 0x00, 0x00}, SeenColour::kBlack},
      {{0x33, 0x33, 0x3a}, SeenColour::kBlack},   {{0xff, 0xff, 0xff}, SeenColour::kNeutral},
      {{0xf4, 0xf1, 0xe8}, SeenColour::kNeutral}, {{0x80, 0x80, 0x80}, SeenColour::kNeutral},
      {{0xff, 0xa5, 0x00}, SeenColour::kOther},   {{0xd4, 0xaf, 0x37}, SeenColour::kOther},
      {{0x20, 0x40, 0xd0}, SeenColour::kOther},   {{0x00, 0x80, 0x80}, SeenColour::kOther},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyColour(c.colour), c.seen)
        << std::hex << c.colour.r << " " << c.colour.g << " " << c.colour.b;
  }
}

TEST(SeenColourTest, TheColourThatIsNotNeutralCounts) {
  using S = SeenColour;
  struct Case {
    S digits;
    S patch;
    std::optional<WheelColour> shown;
  } cases[] = {
      {S::kNeutral, S::kRed, WheelColour::kRed},
      {S::kNeutral, S::kBlack, WheelColour::kBlack},
      {S::kNeutral, S::kGreen, WheelColour::kGreen},
      {S::kRed, S::kNeutral, WheelColour::kRed},
      {S::kBlack, S::kNeutral, WheelColour::kBlack},
      {S::kGreen, S::kNeutral, WheelColour::kGreen},
      {S::kRed, S::kBlack, WheelColour::kRed},
      {S::kRed, S::kRed, WheelColour::kRed},
      {S::kNeutral, S::kNeutral, std::nullopt},
      {S::kBlack, S::kRed, std::nullopt},
      {S::kGreen, S::kRed, std::nullopt},
      {S::kOther, S::kNeutral, std::nullopt},
      {S::kNeutral, S::kOther, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownWheelColour(c.digits, c.patch), c.shown)
        << static_cast<int>(c.digits) << " on " << static_cast<int>(c.patch);
  }
}

}  // namespace
}  // namespace velmor::text
