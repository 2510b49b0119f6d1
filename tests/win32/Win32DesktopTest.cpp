#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "platform/ScreenProbe.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32PointerPick.h"

namespace velmor::platform::win32 {
namespace {

using velmor::testing::PumpUntil;
using velmor::testing::TestWindow;

std::string Hex(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour));
  return text;
}

// The test window, shown and painted before each test.
class Win32DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const bool painted = PumpUntil([this] {
      return desktop_.ReadPixel(TestWindow::kLeft + 10, TestWindow::kTop + 10) ==
                 TestWindow::kWhite &&
             desktop_.ReadPixel(TestWindow::kLeft + TestWindow::kWidth - 10,
                                TestWindow::kTop + TestWindow::kHeight - 10) == TestWindow::kGrey;
    });
    ASSERT_TRUE(painted) << "the test window did not show";
  }

  // The screen point of a client point of the test window.
  static int X(int client_x) { return TestWindow::kLeft + client_x; }
  static int Y(int client_y) { return TestWindow::kTop + client_y; }

  TestWindow window_;
  Win32Desktop desktop_;
};

// Points in physical pixels, whatever the display's scaling: the desktop declares it for the
// programs that have no window of Qt's to declare it for them (the hidden reader).
TEST_F(Win32DesktopTest, TheProcessWorksInPhysicalPixels) {
  EXPECT_TRUE(::IsProcessDPIAware());
  // The scaling run says which DPI it set, so that a setting that did not take is no pass.
  if (const char* expected = std::getenv("VELMOR_EXPECTED_DPI")) {
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSX), std::atoi(expected));
    ::ReleaseDC(nullptr, screen);
  }
}

TEST_F(Win32DesktopTest, CursorGoesWhereItIsSentAndReadsBack) {
  const POINT points[] = {{0, 0}, {X(17), Y(23)}, {1919, 1079}, {640, 480}};
  for (const POINT& p : points) {
    desktop_.SetCursorPos(p.x, p.y);
    std::int32_t x = -1, y = -1;
    ASSERT_TRUE(desktop_.GetCursorPos(x, y));
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(y, p.y);
  }
}

TEST_F(Win32DesktopTest, ProbeReadsThePaintedColoursAndZeroOffTheScreen) {
  struct Case {
    int x, y;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {X(5), Y(5), 0xFFFFFF},      // white: R, G and B 255
      {X(395), Y(5), 0x0000FF},    // pure red: 255 in the low byte
      {X(5), Y(295), 0xFF0000},    // pure blue: the third byte
      {X(395), Y(295), 0x808080},  // grey
      {65535, 65535, 0},           // beyond the screen
      {-1, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(desktop_.ReadPixel(c.x, c.y)), Hex(c.colour)) << c.x << "," << c.y;
    EXPECT_EQ(Hex(ScreenProbe(desktop_, c.x, c.y)), Hex(c.colour));
  }
}

TEST_F(Win32DesktopTest, LeftButtonReachesTheWindowUnderTheCursor) {
  desktop_.SetCursorPos(X(120), Y(80));
  desktop_.LeftButtonDown();
  desktop_.LeftButtonUp();
  desktop_.SetCursorPos(X(300), Y(250));
  desktop_.LeftButtonDown();
  desktop_.LeftButtonUp();
  ASSERT_TRUE(PumpUntil([this] { return window_.clicks().size() >= 4; }))
      << window_.clicks().size() << " button messages";
  const std::vector<TestWindow::Click> expected = {
      {true, 120, 80}, {false, 120, 80}, {true, 300, 250}, {false, 300, 250}};
  EXPECT_EQ(window_.clicks(), expected);
}

TEST_F(Win32DesktopTest, CaptureHoldsTheWholeScreenWithTheCursorAtItsHotSpot) {
  // The arrow's hot spot is its tip: its shape lies to the right of and below the pointer.
  const int px = X(300), py = Y(225);
  desktop_.SetCursorPos(px, py);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));  // the window sets its cursor

  const ScreenImage image = desktop_.CaptureScreen();
  ASSERT_EQ(image.width, ::GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(image.height, ::GetSystemMetrics(SM_CYSCREEN));
  ASSERT_EQ(image.rgb.size(), std::size_t(image.width) * image.height * 3);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &image.rgb[(std::size_t(y) * image.width + x) * 3];
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  };
  EXPECT_EQ(Hex(at(X(5), Y(5))), "FFFFFF");
  EXPECT_EQ(Hex(at(X(395), Y(5))), "0000FF");
  EXPECT_EQ(Hex(at(X(5), Y(295))), "FF0000");

  int shape_pixels = 0;
  for (int dy = 0; dy < 16; ++dy)
    for (int dx = 0; dx < 16; ++dx) {
      if (at(px + dx, py + dy) != 0x808080) ++shape_pixels;
      EXPECT_EQ(Hex(at(px - 1 - dx, py - 1 - dy)), "808080") << "above-left " << dx << "," << dy;
    }
  EXPECT_GT(shape_pixels, 10) << "no cursor drawn at the pointer";
}

void PressKey(WORD key) {
  INPUT inputs[2]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

void ClickRight() {
  INPUT inputs[2]{};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

// What the pick reports until it holds as many inputs as asked for, the moves left out.
std::vector<PickInput> TakeUntil(PointerPick& pick, std::size_t count) {
  std::vector<PickInput> taken;
  PumpUntil([&] {
    for (const PickInput& input : pick.TakeInput()) {
      if (input.kind != PickInput::kMove) taken.push_back(input);
    }
    return taken.size() >= count;
  });
  return taken;
}

// The click that places a point is the pick's alone: the window under it never hears of it;
// Esc and a right click cancel, the space bar skips. Once the pick ends, clicks reach the
// window again.
TEST_F(Win32DesktopTest, PickTakesTheClickAndKeysFromTheWindowUnderThePointer) {
  const std::unique_ptr<PointerPick> pick = desktop_.OpenPointerPick();
  ASSERT_NE(pick, nullptr);
  ASSERT_TRUE(pick->Begin());
  EXPECT_TRUE(pick->active());
  // One pick at a time: a second one cannot take the hooks.
  EXPECT_FALSE(Win32PointerPick().Begin());

  desktop_.SetCursorPos(X(120), Y(80));
  desktop_.LeftButtonDown();
  desktop_.LeftButtonUp();
  PressKey(VK_SPACE);
  PressKey(VK_ESCAPE);
  ClickRight();
  const std::vector<PickInput> expected = {{PickInput::kClick, X(120), Y(80)},
                                           {PickInput::kSkip, 0, 0},
                                           {PickInput::kCancel, 0, 0},
                                           {PickInput::kCancel, X(120), Y(80)}};
  EXPECT_EQ(TakeUntil(*pick, expected.size()), expected);
  EXPECT_TRUE(window_.clicks().empty()) << window_.clicks().size() << " button messages";

  pick->End();
  EXPECT_FALSE(pick->active());
  desktop_.LeftButtonDown();
  desktop_.LeftButtonUp();
  ASSERT_TRUE(PumpUntil([this] { return window_.clicks().size() >= 2; }));
  EXPECT_EQ(window_.clicks().front(), (TestWindow::Click{true, 120, 80}));
}

}  // namespace
}  // namespace velmor::platform::win32
