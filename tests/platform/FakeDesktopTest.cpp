#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fake/FakeDesktop.h"

namespace velmor::platform {
namespace {

std::uint32_t At(const ScreenImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// The fake's rectangle is in screen coordinates, as the real desktops' are, also on a screen that
// begins left of and above 0; what lies off the screen is black.
TEST(FakeDesktopTest, CapturesARectangleInScreenCoordinates) {
  FakeDesktop desktop(40, 30, -20, -10);
  for (int y = -10; y < 20; ++y)
    for (int x = -20; x < 20; ++x)
      desktop.SetPixel(x, y, static_cast<std::uint32_t>((x + 20) | (y + 10) << 8 | 0x40 << 16));
  const struct {
    std::int32_t left, top, width, height;
  } cases[] = {
      {-20, -10, 40, 30},  // the whole screen
      {-5, -3, 10, 6},     // across the origin
      {15, 15, 10, 10},    // over the bottom-right edge
      {-25, -12, 8, 5},    // over the top-left edge
      {100, 100, 4, 4},    // off the screen
      {0, 0, 0, 3},        // empty, as on the real desktops
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
    desktop.ClearEvents();
    const ScreenImage area = desktop.CaptureArea(c.left, c.top, c.width, c.height);
    ASSERT_EQ(desktop.events().size(), 1u);
    EXPECT_EQ(desktop.events()[0].kind, FakeDesktop::Event::kCapture);
    ASSERT_EQ(area.rgb.size(), static_cast<std::size_t>(c.width * c.height * 3));
    if (area.rgb.empty()) continue;
    ASSERT_EQ(area.width, c.width);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(At(area, x, y), desktop.ReadPixel(c.left + x, c.top + y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace velmor::platform
