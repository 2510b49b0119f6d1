#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/x11/ScreenGrab.h"
#include "platform/x11/X11Desktop.h"

namespace velmor::platform::x11 {
namespace {

std::uint32_t At(const ScreenImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// Tiles the root window with a 4x4 pattern of pure red, green, blue and white pixels; offset
// moves the pattern to the left.
void PaintRootPattern(Display* display, int offset = 0) {
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  Visual* visual = DefaultVisual(display, screen);
  const unsigned long pixels[] = {visual->red_mask, visual->green_mask, visual->blue_mask,
                                  visual->red_mask | visual->green_mask | visual->blue_mask};
  const Pixmap tile = XCreatePixmap(display, root, 4, 4, DefaultDepth(display, screen));
  const GC gc = XCreateGC(display, tile, 0, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      XSetForeground(display, gc, pixels[(x + y + offset) % 4]);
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

// One grabber for many copies: each shows the screen as it is now, at the size asked for, even
// when the size changes from one copy to the next.
TEST(ScreenGrabTest, KeptSegmentFollowsTheScreenAndTheSize) {
  X11Desktop desktop;
  desktop.SetCursorPos(0, 0);
  SharedMemoryGrabber grabber(desktop.display());
  const struct {
    int width, height, offset;
  } steps[] = {{1920, 1080, 0}, {1920, 1080, 1}, {640, 480, 2}, {1921 / 3, 7, 2}, {1920, 1080, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.width << "x" << step.height << " +" << step.offset);
    PaintRootPattern(desktop.display(), step.offset);
    ScreenSource source = desktop.screen_source();
    source.width = step.width;
    source.height = step.height;
    const std::optional<ScreenImage> shared = grabber.Grab(source);
    const std::optional<ScreenImage> requested = GrabThroughRequest(source);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(requested);
    EXPECT_EQ(shared->width, step.width);
    EXPECT_EQ(shared->height, step.height);
    EXPECT_EQ(shared->rgb, requested->rgb);
  }
  EXPECT_TRUE(grabber.usable());
}

// Larger than the screen: the server refuses, which is a missing copy, and the next copy of a
// fitting size works again.
TEST(ScreenGrabTest, RefusedCopyLeavesTheGrabberUsable) {
  X11Desktop desktop;
  SharedMemoryGrabber grabber(desktop.display());
  ScreenSource source = desktop.screen_source();
  source.width += 16;
  EXPECT_FALSE(grabber.Grab(source));
  EXPECT_TRUE(grabber.usable());
  EXPECT_TRUE(grabber.Grab(desktop.screen_source()));
}

bool RunQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool SwitchToFullScreen() {
  return RunQuietly("xrandr --output screen --mode 1920x1080");
}

// The virtual server offers one mode; a smaller one is added (already there on a repeated run).
bool SwitchToSmallScreen() {
  RunQuietly("xrandr --newmode velmor-small 0 1280 1281 1282 1283 720 721 722 723");
  RunQuietly("xrandr --addmode screen velmor-small");
  return RunQuietly("xrandr --output screen --mode velmor-small");
}

// The next test finds the screen as the server started it, whatever this one did.
struct FullScreenAtEnd {
  ~FullScreenAtEnd() { SwitchToFullScreen(); }
};

// The screen resized through RandR, as a user changing the resolution does: the desktop's
// capture follows the new size, then the old one again.
TEST(ScreenGrabTest, CaptureFollowsAResizedScreen) {
  X11Desktop desktop;
  desktop.SetCursorPos(0, 0);
  PaintRootPattern(desktop.display());
  ASSERT_EQ(desktop.CaptureScreen().width, 1920);
  if (!SwitchToSmallScreen())
    GTEST_SKIP() << "the screen cannot be resized here (xrandr missing or refused)";
  const FullScreenAtEnd restore;
  PaintRootPattern(desktop.display(), 1);
  const ScreenImage small = desktop.CaptureScreen();
  EXPECT_EQ(small.width, 1280);
  EXPECT_EQ(small.height, 720);
  ScreenSource source = desktop.screen_source();
  source.width = 1280;
  source.height = 720;
  const std::optional<ScreenImage> requested = GrabThroughRequest(source);
  ASSERT_TRUE(requested);
  // Below the cursor at the top-left corner, the same picture.
  const std::size_t below_cursor = 100 * 1280 * 3;
  ASSERT_EQ(small.rgb.size(), requested->rgb.size());
  EXPECT_TRUE(std::equal(small.rgb.begin() + below_cursor, small.rgb.end(),
                         requested->rgb.begin() + below_cursor));

  ASSERT_TRUE(SwitchToFullScreen());
  PaintRootPattern(desktop.display(), 2);
  const ScreenImage large = desktop.CaptureScreen();
  EXPECT_EQ(large.width, 1920);
  EXPECT_EQ(large.height, 1080);
  EXPECT_EQ(At(large, 1919, 1079), At(large, 1915, 1079));
  EXPECT_EQ(At(large, 1919, 1079), desktop.ReadPixel(1919, 1079));
}

// The screen grows after the desktop was opened, as when a monitor is plugged in: points in the
// new area read as they are shown, and points past the new edge still read as 0.
TEST(ScreenGrabTest, PixelReadsFollowAGrownScreen) {
  if (!SwitchToSmallScreen())
    GTEST_SKIP() << "the screen cannot be resized here (xrandr missing or refused)";
  const FullScreenAtEnd restore;
  X11Desktop desktop;
  desktop.SetCursorPos(0, 0);
  ASSERT_TRUE(SwitchToFullScreen());
  PaintRootPattern(desktop.display());
  const std::uint32_t pattern[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
  for (const auto& [x, y] : {std::pair{1919, 1079}, std::pair{1500, 900}, std::pair{100, 100}})
    EXPECT_EQ(desktop.ReadPixel(x, y), pattern[(x + y) % 4]) << x << "," << y;
  for (const auto& [x, y] : {std::pair{1920, 0}, std::pair{0, 1080}, std::pair{-1, 5},
                             std::pair{65536 + 100, 100}, std::pair{100, 65536 + 100}})
    EXPECT_EQ(desktop.ReadPixel(x, y), 0u) << x << "," << y;
}

}  // namespace
}  // namespace velmor::platform::x11
