#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gnome/Frame.h"

namespace velmor::platform::gnome {
namespace {

// A 3x2 frame with padded rows; each pixel's bytes are its own as the stream gives them.
Frame MakeFrame(PixelOrder order) {
  Frame frame;
  frame.width = 3;
  frame.height = 2;
  frame.stride = 16;  // one unused pixel at each row's end
  frame.order = order;
  frame.bytes = {
      0x01, 0x02, 0x03, 0xEE, 0x11, 0x12, 0x13, 0xEE, 0x21, 0x22, 0x23,
      0xEE, 0x99, 0x99, 0x99, 0x99, 0x31, 0x32, 0x33, 0xEE, 0x41, 0x42,
      0x43, 0xEE, 0x51, 0x52, 0x53, 0xEE, 0x99, 0x99, 0x99, 0x99,
  };
  return frame;
}

struct PixelCase {
  PixelOrder order;
  std::int32_t x;
  std::int32_t y;
  std::uint32_t colour;  // red low, blue high
};

class PixelAtTest : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelAtTest, ReadsTheColourOrZeroOutside) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(PixelAt(MakeFrame(c.order), c.x, c.y), c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PixelAtTest,
    testing::Values(
        // B, G, R in memory: the first byte is blue.
        PixelCase{PixelOrder::kBgrx, 0, 0, 0x010203}, PixelCase{PixelOrder::kBgrx, 2, 0, 0x212223},
        PixelCase{PixelOrder::kBgrx, 0, 1, 0x313233}, PixelCase{PixelOrder::kBgrx, 2, 1, 0x515253},
        PixelCase{PixelOrder::kRgbx, 0, 0, 0x030201}, PixelCase{PixelOrder::kRgbx, 1, 1, 0x434241},
        // The row padding and everything beyond the edges is outside.
        PixelCase{PixelOrder::kBgrx, 3, 0, 0}, PixelCase{PixelOrder::kBgrx, 0, 2, 0},
        PixelCase{PixelOrder::kBgrx, -1, 0, 0}, PixelCase{PixelOrder::kBgrx, 0, -1, 0},
        PixelCase{PixelOrder::kBgrx, INT32_MIN, INT32_MIN, 0},
        PixelCase{PixelOrder::kBgrx, INT32_MAX, INT32_MAX, 0}));

TEST(ToScreenImageTest, DropsPaddingAndPutsRedFirst) {
  for (PixelOrder order : {PixelOrder::kBgrx, PixelOrder::kRgbx}) {
    const Frame frame = MakeFrame(order);
    const ScreenImage image = ToScreenImage(frame);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.rgb.size(), 3u * 2 * 3);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const std::uint8_t* p = &image.rgb[(y * 3 + x) * 3];
        EXPECT_EQ(p[0] | (p[1] << 8) | (p[2] << 16), PixelAt(frame, x, y)) << x << "," << y;
      }
    }
  }
}

TEST(ToScreenImageTest, EmptyFrameGivesEmptyImage) {
  const ScreenImage image = ToScreenImage(Frame{});
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_TRUE(image.rgb.empty());
}

}  // namespace
}  // namespace velmor::platform::gnome
