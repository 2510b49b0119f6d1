#include <gtest/gtest.h>

#include <memory>

#include "platform/x11/XErrorTrap.h"

namespace velmor::platform::x11 {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr Open() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) ADD_FAILURE() << "no X display";
  return display;
}

// A request the server refuses: there is no such window.
void RefusedRequest(Display* display) {
  XMapWindow(display, 0x1);
}

TEST(XErrorTrapTest, RecordsARefusedRequestInsteadOfEndingTheProcess) {
  DisplayPtr display = Open();
  ASSERT_TRUE(display);
  XErrorTrap trap(display.get());
  RefusedRequest(display.get());
  EXPECT_TRUE(trap.Failed());
  EXPECT_EQ(trap.error_code(), BadWindow);
}

TEST(XErrorTrapTest, StaysClearWhenEveryRequestSucceeds) {
  DisplayPtr display = Open();
  ASSERT_TRUE(display);
  XErrorTrap trap(display.get());
  XMapWindow(display.get(), DefaultRootWindow(display.get()));
  EXPECT_FALSE(trap.Failed());
}

TEST(XErrorTrapTest, KeepsErrorsWithTheirDisplayAndTheirTrap) {
  DisplayPtr first = Open();
  DisplayPtr second = Open();
  ASSERT_TRUE(first && second);
  // An error made before the trap was set is not the trap's.
  RefusedRequest(first.get());
  XErrorTrap first_trap(first.get());
  {
    XErrorTrap second_trap(second.get());
    RefusedRequest(second.get());
    EXPECT_TRUE(second_trap.Failed());
    EXPECT_FALSE(first_trap.Failed());
    XErrorTrap inner_trap(first.get());
    RefusedRequest(first.get());
    EXPECT_TRUE(inner_trap.Failed());
  }
  EXPECT_FALSE(first_trap.Failed());
  RefusedRequest(first.get());
  EXPECT_TRUE(first_trap.Failed());
}

TEST(XErrorTrapTest, AnErrorOutsideEveryTrapDoesNotEndTheProcess) {
  DisplayPtr display = Open();
  ASSERT_TRUE(display);
  { XErrorTrap install(display.get()); }
  RefusedRequest(display.get());
  XSync(display.get(), False);
  SUCCEED();
}

}  // namespace
}  // namespace velmor::platform::x11
