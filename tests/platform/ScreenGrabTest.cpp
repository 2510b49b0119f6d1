#include <gtest/gtest.h>

#include <optional>

#include "platform/x11/ScreenGrab.h"
#include "platform/x11/X11Desktop.h"

namespace velmor::platform::x11 {
namespace {

std::uint32_t At(const ScreenImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// Tiles the root window with a 4x4 pattern of pure red, green, blue and white pixels.
void PaintRootPattern(Display* display) {
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  Visual* visual = DefaultVisual(display, screen);
  const unsigned long pixels[] = {visual->red_mask, visual->green_mask, visual->blue_mask,
                                  visual->red_mask | visual->green_mask | visual->blue_mask};
  const Pixmap tile = XCreatePixmap(display, root, 4, 4, DefaultDepth(display, screen));
  const GC gc = XCreateGC(display, tile, 0, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      XSetForeground(display, gc, pixels[(x + y) % 4]);
      XDrawPoint(display, tile, gc, x, y);
    }
  XSetWindowBackgroundPixmap(display, root, tile);
  XClearWindow(display, root);
  XFreeGC(display, gc);
  XFreePixmap(display, tile);
  XSync(display, False);
}

// Both ways of copying the screen give the same picture, and the colours that single pixel
// reads give.
TEST(ScreenGrabTest, SharedMemoryAndRequestAgreeWithPixelReads) {
  X11Desktop desktop;
  PaintRootPattern(desktop.display());
  desktop.SetCursorPos(0, 0);
  const std::optional<ScreenImage> shared = GrabThroughSharedMemory(desktop.screen_source());
  const std::optional<ScreenImage> requested = GrabThroughRequest(desktop.screen_source());
  ASSERT_TRUE(shared);
  ASSERT_TRUE(requested);
  EXPECT_EQ(shared->width, 1920);
  EXPECT_EQ(shared->height, 1080);
  EXPECT_EQ(shared->rgb, requested->rgb);
  const std::uint32_t pattern[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
  const int points[][2] = {{100, 100}, {101, 100}, {102, 100}, {103, 100}, {1919, 1079}};
  for (const auto& [x, y] : points) {
    const std::uint32_t colour = pattern[(x + y) % 4];
    EXPECT_EQ(desktop.ReadPixel(x, y), colour) << x << "," << y;
    EXPECT_EQ(At(*shared, x, y), colour) << x << "," << y;
  }
}

}  // namespace
}  // namespace velmor::platform::x11
