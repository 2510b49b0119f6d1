#include <gtest/gtest.h>

#include "platform/win32/VirtualDesk.h"

namespace velmor::platform::win32 {
namespace {

// The system maps a sent value back as origin + value * extent / 65536, cut down.
int Landing(std::int32_t value, int origin, int extent) {
  return origin + static_cast<int>(static_cast<long long>(value) * extent / 65536);
}

struct DeskCase {
  const char* what;
  int origin;
  int extent;
  int pixel;
  std::int32_t sent;
};

// One monitor, two side by side, a second monitor left of the primary (negative origin) and odd
// sizes; every value sent must land on its pixel, and points off the desk stay on its edge.
TEST(VirtualDesk, EveryPixelIsSentAsTheValueThatLandsOnIt) {
  const DeskCase cases[] = {
      {"primary only, left edge", 0, 1920, 0, 0},
      {"primary only, right edge", 0, 1920, 1919, 65502},
      {"two monitors, second one's first pixel", 0, 3840, 1920, 32768},
      {"monitor left of the primary, its left edge", -1280, 3200, -1280, 0},
      {"monitor left of the primary, primary's origin", -1280, 3200, 0, 26215},
      {"monitor left of the primary, last pixel", -1280, 3200, 1919, 65516},
      {"odd size", 0, 1366, 683, 32768},
      {"left of the desk", -1280, 3200, -5000, 0},
      {"right of the desk", 0, 1920, 5000, 65502},
  };
  for (const DeskCase& c : cases) {
    const std::int32_t sent = NormaliseToDesk(c.pixel, c.origin, c.extent);
    EXPECT_EQ(sent, c.sent) << c.what;
    const int on_desk = std::clamp(c.pixel, c.origin, c.origin + c.extent - 1);
    EXPECT_EQ(Landing(sent, c.origin, c.extent), on_desk) << c.what;
  }
}

TEST(VirtualDesk, EveryPixelOfLargeDesksLandsOnItself) {
  for (const auto& [origin, extent] : {std::pair{0, 1920}, {-1920, 5760}, {-7680, 15360}}) {
    for (int pixel = origin; pixel < origin + extent; ++pixel) {
      ASSERT_EQ(Landing(NormaliseToDesk(pixel, origin, extent), origin, extent), pixel)
          << origin << " " << extent;
    }
  }
}

TEST(VirtualDesk, NoDeskSendsZero) {
  EXPECT_EQ(NormaliseToDesk(10, 0, 0), 0);
}

}  // namespace
}  // namespace velmor::platform::win32
