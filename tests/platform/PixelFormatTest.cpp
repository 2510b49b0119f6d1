/*
 * Checks PixelFormat::ToColour against fixed expected values. Each case builds a format from three
 * channel masks, converts one pixel and compares the result, whose byte order stays the same
 * wherever the masks put the channels.
 */
#include <gtest/gtest.h>

#include "platform/x11/PixelFormat.h"

namespace velmor::platform::x11 {
namespace {

struct FormatCase {
  const char* name;
  unsigned long red_mask, green_mask, blue_mask;
  // Laid out as the masks say, unlike colour: with the bgr888 masks the two layouts coincide, so
  // 0x123456 comes back unchanged.
  unsigned long pixel;
  std::uint32_t colour;  // red low, blue high
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.name;
}

class PixelFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormatTest, GivesRedLowGreenMiddleBlueHigh) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(PixelFormat(c.red_mask, c.green_mask, c.blue_mask).ToColour(c.pixel), c.colour);
}

// For half red, 0x8000 holds 16 of 31 in five bits; stretched to eight bits that is 132, or 0x84.
// In the 30-bit case blue is 0x200 of ten bits, and dropping the low two leaves 0x80. Empty masks
// must give 0 whatever the pixel holds.
INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelFormatTest,
    testing::Values(
        // The usual 24/32-bit visual: 0x00RRGGBB.
        FormatCase{"rgb888 red", 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000, 0x0000FF},
        FormatCase{"rgb888 blue", 0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000},
        FormatCase{"rgb888 mixed", 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x563412},
        FormatCase{"rgb888 ignores the top byte", 0xFF0000, 0x00FF00, 0x0000FF, 0xAB123456,
                   0x563412},
        FormatCase{"bgr888", 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x123456},
        // 16-bit: narrow channels are stretched so that full stays full.
        FormatCase{"rgb565 white", 0xF800, 0x07E0, 0x001F, 0xFFFF, 0xFFFFFF},
        FormatCase{"rgb565 green", 0xF800, 0x07E0, 0x001F, 0x07E0, 0x00FF00},
        FormatCase{"rgb565 half red", 0xF800, 0x07E0, 0x001F, 0x8000, 0x000084},
        // 30-bit: wide channels keep their top 8 bits.
        FormatCase{"rgb101010", 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FF00200, 0x8000FF},
        FormatCase{"no channels", 0, 0, 0, 0xFFFFFF, 0}));

}  // namespace
}  // namespace velmor::platform::x11
