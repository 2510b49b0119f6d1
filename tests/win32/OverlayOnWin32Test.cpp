// The setup tool's point overlay on Windows, over a painted window: it shows the marker, leaves
// the point itself to the page (the pixel the reader probes) and lets clicks through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <string>

#include "TestWindow.h"
#include "platform/win32/Win32Desktop.h"
#include "setup/PointOverlay.h"

namespace velmor::setup {
namespace {

using velmor::testing::PumpUntil;
using velmor::testing::TestWindow;

std::string Hex(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour));
  return text;
}

std::uint32_t Rgb(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) |
         static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

TEST(OverlayOnWin32, MarksThePointKeepsItOpenAndLetsClicksThrough) {
  int argc = 1;
  char name[] = "test_win32_overlay";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  TestWindow window;
  platform::win32::Win32Desktop desktop;
  const auto serve = [&app](const std::function<bool()>& condition) {
    return PumpUntil([&] {
      app.processEvents();
      return condition();
    });
  };
  // A point in the white quarter; the ring runs 6 to 10 pixels round it.
  const int x = TestWindow::kLeft + 100;
  const int y = TestWindow::kTop + 100;
  ASSERT_TRUE(serve([&] { return desktop.ReadPixel(x, y) == TestWindow::kWhite; }))
      << "the test window did not show";

  PointOverlay overlay;
  overlay.SetMarkers({{0, x, y, Marker::Kind::kOther}});
  overlay.show();
  // The ring is drawn in the overlay's own (scaled) pixels: 8 of them are 12 at 150 %.
  const int on_ring =
      static_cast<int>(std::lround(8 * QGuiApplication::primaryScreen()->devicePixelRatio()));
  const std::uint32_t ring = Rgb(PointOverlay::ColourOf(Marker::Kind::kOther));
  ASSERT_TRUE(serve([&] { return desktop.ReadPixel(x + on_ring, y) == ring; }))
      << "no marker " << on_ring
      << " pixels right of the point: " << Hex(desktop.ReadPixel(x + on_ring, y));
  EXPECT_EQ(Hex(desktop.ReadPixel(x, y)), "FFFFFF") << "the point itself is the page's";
  EXPECT_EQ(Hex(desktop.ReadPixel(x + 40, y)), "FFFFFF") << "between markers: the page";

  // A click on the ring itself reaches the window under the overlay.
  desktop.SetCursorPos(x + on_ring, y);
  desktop.LeftButtonDown();
  desktop.LeftButtonUp();
  ASSERT_TRUE(serve([&] { return window.clicks().size() >= 2; }))
      << window.clicks().size() << " button messages";
  EXPECT_EQ(window.clicks().front(), (TestWindow::Click{true, 100 + on_ring, 100}));
}

}  // namespace
}  // namespace velmor::setup
