#include <gtest/gtest.h>

#include "platform/x11/CursorDrawing.h"

namespace velmor::platform::x11 {
namespace {

ScreenImage Flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ScreenImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}

std::uint32_t At(const ScreenImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// A solid shape of one premultiplied ARGB value.
CursorSnapshot Solid(int x, int y, int width, int height, int hot_x, int hot_y,
                     std::uint32_t argb) {
  CursorSnapshot cursor{x, y, hot_x, hot_y, width, height, {}};
  cursor.argb.assign(static_cast<std::size_t>(width) * height, argb);
  return cursor;
}

// Which pixels of a 10x8 white picture a 3x2 black shape covers, depending on where the
// pointer and the hot spot are.
struct PlacementCase {
  const char* name;
  int x, y, hot_x, hot_y;
  int left, top;  // expected top-left corner of the shape (may lie off the picture)
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

class CursorPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(CursorPlacementTest, CoversExactlyTheShapeAroundTheHotSpotClippedToThePicture) {
  const PlacementCase& c = GetParam();
  ScreenImage image = Flat(10, 8, 255, 255, 255);
  DrawCursor(image, Solid(c.x, c.y, 3, 2, c.hot_x, c.hot_y, 0xFF000000));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const bool covered = x >= c.left && x < c.left + 3 && y >= c.top && y < c.top + 2;
      EXPECT_EQ(At(image, x, y), covered ? 0u : 0xFFFFFFu) << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, CursorPlacementTest,
    testing::Values(PlacementCase{"hot spot at the corner", 4, 3, 0, 0, 4, 3},
                    PlacementCase{"hot spot inside", 4, 3, 2, 1, 2, 2},
                    PlacementCase{"off the left and top", 0, 0, 2, 1, -2, -1},
                    PlacementCase{"off the right and bottom", 9, 7, 0, 0, 9, 7},
                    PlacementCase{"wholly off the picture", -10, 50, 0, 0, -10, 50},
                    PlacementCase{"far off, no overflow", 2147483647, -2147483647 - 1, 0, 0, 1000,
                                  1000}));

TEST(CursorDrawingTest, BlendsPremultipliedAlphaOverThePicture) {
  ScreenImage image = Flat(4, 1, 200, 100, 0);
  CursorSnapshot cursor{0, 0, 0, 0, 4, 1, {}};
  cursor.argb = {
      0x00000000,  // transparent: picture unchanged
      0xFF102030,  // opaque: the shape's colour
      0x80400000,  // half red over the picture: 0x40 + 200 * 127/255, green 100 * 127/255
      0x00FFFFFF,  // additive (premultiplied alpha 0, colour set), saturating
  };
  DrawCursor(image, cursor);
  EXPECT_EQ(At(image, 0, 0), 0x0064C8u);
  EXPECT_EQ(At(image, 1, 0), 0x302010u);
  EXPECT_EQ(At(image, 2, 0), 0x0032A4u);
  EXPECT_EQ(At(image, 3, 0), 0xFFFFFFu);
}

TEST(CursorDrawingTest, IgnoresAShapeWithTooFewPixels) {
  ScreenImage image = Flat(4, 4, 1, 2, 3);
  const ScreenImage before = image;
  CursorSnapshot cursor = Solid(1, 1, 2, 2, 0, 0, 0xFF000000);
  cursor.argb.pop_back();
  DrawCursor(image, cursor);
  EXPECT_EQ(image.rgb, before.rgb);
}

}  // namespace
}  // namespace velmor::platform::x11
