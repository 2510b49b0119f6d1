// The parts of the wlroots desktop that need no compositor: the output layout and the pixel
// formats of a screen copy.
#include <gtest/gtest.h>
#include <wayland-client-protocol.h>

#include <string>
#include <vector>

#include "base/SuiteError.h"
#include "platform/wayland/CompositorProbe.h"
#include "platform/wayland/LayerPick.h"
#include "platform/wayland/OutputLayout.h"
#include "platform/wayland/ShmPixels.h"
#include "platform/wayland/WaylandDesktop.h"
#include "tests/shared/ScopedEnv.h"

namespace velmor::platform::wayland {
namespace {

struct FindCase {
  const char* what;
  std::int32_t x;
  std::int32_t y;
  std::optional<OutputPoint> expected;
};

// Two outputs side by side, the second lower, and one left of the origin; one without a size.
TEST(OutputLayoutTest, FindsTheOutputUnderAScreenPoint) {
  const OutputLayout layout(
      {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}, {-800, 0, 800, 600}, {5000, 0, 0, 0}});
  EXPECT_EQ(layout.left(), -800);
  EXPECT_EQ(layout.top(), 0);
  EXPECT_EQ(layout.width(), 800 + 1920 + 1280);
  EXPECT_EQ(layout.height(), 1224);
  const FindCase cases[] = {
      {"left output's corner", 0, 0, OutputPoint{2, 0, 0}},
      {"first output's corner", 800, 0, OutputPoint{0, 0, 0}},
      {"first output's last pixel", 800 + 1919, 1079, OutputPoint{0, 1919, 1079}},
      {"second output", 800 + 1920, 200, OutputPoint{1, 0, 0}},
      {"gap above the second output", 800 + 1920, 199, std::nullopt},
      {"gap below the left output", 10, 600, std::nullopt},
      {"right of everything", 4000, 300, std::nullopt},
      {"negative", -1, 0, std::nullopt},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<OutputPoint> found = layout.Find(c.x, c.y);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->output, c.expected->output);
    EXPECT_EQ(found->x, c.expected->x);
    EXPECT_EQ(found->y, c.expected->y);
  }
}

TEST(OutputLayoutTest, NoOutputIsAnEmptyScreen) {
  const OutputLayout layout({{0, 0, 0, 0}});
  EXPECT_EQ(layout.width(), 0);
  EXPECT_EQ(layout.height(), 0);
  EXPECT_FALSE(layout.Find(0, 0));
}

struct FormatCase {
  const char* what;
  std::uint32_t format;
  std::uint8_t bytes[4];  // one pixel as it lies in memory
  std::optional<std::uint32_t> colour;
};

TEST(ShmPixelsTest, ReadsEachFormatsByteOrder) {
  const FormatCase cases[] = {
      {"XRGB8888", WL_SHM_FORMAT_XRGB8888, {0x30, 0x20, 0x10, 0x00}, 0x302010},
      {"ARGB8888", WL_SHM_FORMAT_ARGB8888, {0x30, 0x20, 0x10, 0xFF}, 0x302010},
      {"XBGR8888", WL_SHM_FORMAT_XBGR8888, {0x10, 0x20, 0x30, 0x00}, 0x302010},
      {"ABGR8888", WL_SHM_FORMAT_ABGR8888, {0x10, 0x20, 0x30, 0xFF}, 0x302010},
      {"RGB565 is not read", WL_SHM_FORMAT_RGB565, {0x10, 0x20, 0x30, 0x00}, std::nullopt},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameLayout frame{c.format, 1, 1, 4, false};
    EXPECT_EQ(IsReadableFormat(c.format), c.colour.has_value());
    EXPECT_EQ(FramePixel(frame, c.bytes, 0, 0), c.colour);
  }
}

// A 2x3 frame with padded rows, red in its first row, green in its second, blue in its third.
std::vector<std::uint8_t> ThreeRows() {
  const std::uint8_t rows[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};  // B, G, R
  std::vector<std::uint8_t> data(12 * 3, 0xEE);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 3; ++c) data[y * 12 + x * 4 + c] = rows[y][c];
  return data;
}

TEST(ShmPixelsTest, RowsCountFromTheTopWhateverTheFramesRowOrder) {
  const std::vector<std::uint8_t> data = ThreeRows();
  const FrameLayout upright{WL_SHM_FORMAT_XRGB8888, 2, 3, 12, false};
  const FrameLayout inverted{WL_SHM_FORMAT_XRGB8888, 2, 3, 12, true};
  EXPECT_EQ(FramePixel(upright, data.data(), 1, 0), 0x0000FFu);
  EXPECT_EQ(FramePixel(upright, data.data(), 1, 2), 0xFF0000u);
  EXPECT_EQ(FramePixel(inverted, data.data(), 1, 0), 0xFF0000u);
  EXPECT_EQ(FramePixel(inverted, data.data(), 0, 2), 0x0000FFu);
  EXPECT_EQ(FramePixel(upright, data.data(), 2, 0), std::nullopt);
  EXPECT_EQ(FramePixel(upright, data.data(), 0, -1), std::nullopt);
}

TEST(ShmPixelsTest, DrawsAFrameAtItsPlaceClippedToThePicture) {
  const std::vector<std::uint8_t> data = ThreeRows();
  ScreenImage image;
  image.width = 3;
  image.height = 3;
  image.rgb.assign(27, 7);
  DrawFrame({WL_SHM_FORMAT_XRGB8888, 2, 3, 12, true}, data.data(), {2, 1, 2, 3}, image);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &image.rgb[(y * 3 + x) * 3];
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  EXPECT_EQ(at(2, 0), 0x070707u);  // above the place
  EXPECT_EQ(at(1, 1), 0x070707u);  // left of it
  EXPECT_EQ(at(2, 1), 0xFF0000u);  // inverted: the last row of the buffer on top
  EXPECT_EQ(at(2, 2), 0x00FF00u);
}

// An output with a scale factor of 2 gives a buffer of twice the logical size.
TEST(ShmPixelsTest, ScalesABufferLargerThanItsPlaceByNearestPixel) {
  std::vector<std::uint8_t> data(4 * 4 * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) data[(y * 4 + x) * 4 + 2] = static_cast<std::uint8_t>(x * 16 + y);
  ScreenImage image;
  image.width = 2;
  image.height = 2;
  image.rgb.assign(12, 0);
  DrawFrame({WL_SHM_FORMAT_XRGB8888, 4, 4, 16, false}, data.data(), {0, 0, 2, 2}, image);
  EXPECT_EQ(image.rgb[0], 0);           // from buffer pixel 0,0
  EXPECT_EQ(image.rgb[3], 2 * 16);      // 2,0
  EXPECT_EQ(image.rgb[6], 2);           // 0,2
  EXPECT_EQ(image.rgb[9], 2 * 16 + 2);  // 2,2
}

// No compositor behind the name: the desktop and the pick say so, the probe tells the session
// check that it does not connect.
TEST(WaylandOpenTest, WithoutACompositorSaysWhichOneItTried) {
  testing::ScopedEnv name("WAYLAND_DISPLAY", "/nonexistent/velmor-wayland-0");
  EXPECT_FALSE(ProbeCompositor().connects);
  for (int which = 0; which < 2; ++which) {
    try {
      if (which == 0) {
        WaylandDesktop desktop;
      } else {
        LayerPick pick;
      }
      ADD_FAILURE() << "opened without a compositor";
    } catch (const SuiteError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot connect to the Wayland compositor '/nonexistent/velmor-wayland-0'");
    }
  }
}

}  // namespace
}  // namespace velmor::platform::wayland
