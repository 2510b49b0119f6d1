/*
 * Checks ToScreenImage, which converts a whole XImage, against PixelFormat::ToColour, which
 * converts one pixel. Each case gives channel masks and a row width; PaddedImage builds a matching
 * image in plain memory, so no X server is needed. The same masks go into the image and the
 * format, and the source words are kept so that each result can be compared with its own input.
 * This shows that the two paths agree, not that the colours themselves are right.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "platform/x11/ScreenGrab.h"

namespace velmor::platform::x11 {
namespace {

struct ConversionCase {
  const char* name;
  unsigned long red_mask, green_mask, blue_mask;
  int width;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
  *out << c.name;
}

// A 32-bit image in the host's byte order, each pixel different, with padding at the end of
// each row (as a server may send it) filled with a value that must not show.
struct PaddedImage {
  PaddedImage(const ConversionCase& c, int height) : data(height * (c.width + 3)) {
    // The multiplier is odd, so different indexes stay different modulo 2^32, and the XOR keeps
    // them so.
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<std::uint32_t>(i * 2654435761u) ^ 0x00A5C3E1u;
    image.width = c.width;
    image.height = height;
    image.format = ZPixmap;
    // The image only borrows the vector's memory: data must outlive it unresized, and a copied
    // PaddedImage would still point into the first one.
    image.data = reinterpret_cast<char*>(data.data());
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    // The highest mask bit gives the depth: 24 for rgb888, 30 for rgb101010, 32 with red in the
    // top byte.
    image.depth = std::bit_width(c.red_mask | c.green_mask | c.blue_mask);
    image.bytes_per_line = (c.width + 3) * 4;
    image.bits_per_pixel = 32;
    image.red_mask = c.red_mask;
    image.green_mask = c.green_mask;
    image.blue_mask = c.blue_mask;
    // XInitImage returns 0 when the fields contradict each other, so they must all be set before
    // it.
    EXPECT_NE(XInitImage(&image), 0);
  }
  std::vector<std::uint32_t> data;
  XImage image{};
};

class PixelConversionTest : public testing::TestWithParam<ConversionCase> {};

// Every pixel in every place of a row (the bulk and the remainder) gives its own colour.
TEST_P(PixelConversionTest, EveryPixelGivesItsColour) {
  const ConversionCase& c = GetParam();
  const PixelFormat format(c.red_mask, c.green_mask, c.blue_mask);
  PaddedImage source(c, 3);
  const ScreenImage result = ToScreenImage(source.image, format);
  ASSERT_EQ(result.width, c.width);
  ASSERT_EQ(result.height, 3);
  ASSERT_EQ(result.rgb.size(), static_cast<std::size_t>(c.width) * 3 * 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < c.width; ++x) {
      // Source rows are three words longer than result rows: at width 5, pixel (0,1) is word 8 but
      // starts at byte 15 of rgb.
      const std::uint32_t pixel = source.data[static_cast<std::size_t>(y) * (c.width + 3) + x];
      const std::uint8_t* rgb = &result.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
      const std::uint32_t colour = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
      EXPECT_EQ(colour, format.ToColour(pixel)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PixelConversionTest,
    testing::Values(ConversionCase{"rgb888 one pixel", 0xFF0000, 0x00FF00, 0x0000FF, 1},
                    ConversionCase{"rgb888 four", 0xFF0000, 0x00FF00, 0x0000FF, 4},
                    ConversionCase{"rgb888 five", 0xFF0000, 0x00FF00, 0x0000FF, 5},
                    ConversionCase{"rgb888 eleven", 0xFF0000, 0x00FF00, 0x0000FF, 11},
                    ConversionCase{"bgr888 seven", 0x0000FF, 0x00FF00, 0xFF0000, 7},
                    ConversionCase{"top byte red", 0xFF000000, 0x00FF0000, 0x0000FF00, 9},
                    ConversionCase{"rgb101010 six", 0x3FF00000, 0x000FFC00, 0x000003FF, 6}));

}  // namespace
}  // namespace velmor::platform::x11
