// The stop key on a real X server: presses come as XTest key events from another connection,
// as they would from the keyboard.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <thread>

#include "ui/StopKeyWatcher.h"
// Xlib's macros (None, Bool, Status) clash with GoogleTest's and Qt's names: after them.
#include "platform/x11/X11GlobalKey.h"
// clang-format off
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace velmor::platform::x11 {
namespace {

using namespace std::chrono_literals;

// The keyboard of the test, on a connection of its own.
class Keyboard {
 public:
  Keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~Keyboard() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  void Down(KeySym sym) { Send(sym, True); }
  void Up(KeySym sym) { Send(sym, False); }
  void Tap(KeySym sym) {
    Down(sym);
    Up(sym);
  }
  // Presses the keys in order and lets them go in reverse, like a chord.
  void Chord(std::initializer_list<KeySym> keys) {
    for (KeySym sym : keys) Down(sym);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Up(*it);
  }

 private:
  void Send(KeySym sym, Bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down, CurrentTime);
    XSync(display_, False);
  }
  Display* display_;
};

// A press takes a round trip through the server: wait for it, but not forever.
bool PressArrives(GlobalKey& key) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (key.TakePress()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

// No press within a short while (used only where none may come).
bool StaysQuiet(GlobalKey& key) {
  std::this_thread::sleep_for(200ms);
  return !key.TakePress();
}

TEST(X11GlobalKeyTest, PauseArrivesWithAndWithoutTheLocks) {
  Keyboard keyboard;
  ASSERT_TRUE(keyboard.ok());
  X11GlobalKey key;
  ASSERT_TRUE(key.Grab(HotKey::kPause));
  for (KeySym lock : {KeySym{NoSymbol}, KeySym{XK_Caps_Lock}, KeySym{XK_Num_Lock}}) {
    SCOPED_TRACE(lock == NoSymbol ? "no lock" : XKeysymToString(lock));
    if (lock != NoSymbol) keyboard.Tap(lock);  // lights the lock
    keyboard.Tap(XK_Pause);
    EXPECT_TRUE(PressArrives(key));
    if (lock != NoSymbol) keyboard.Tap(lock);  // and puts it out again
  }
  keyboard.Tap(XK_a);
  EXPECT_TRUE(StaysQuiet(key));
  key.Release();
  keyboard.Tap(XK_Pause);
  EXPECT_TRUE(StaysQuiet(key));
}

TEST(X11GlobalKeyTest, CtrlAltSNeedsBothModifiers) {
  Keyboard keyboard;
  ASSERT_TRUE(keyboard.ok());
  X11GlobalKey key;
  ASSERT_TRUE(key.Grab(HotKey::kCtrlAltS));
  keyboard.Tap(XK_s);
  keyboard.Chord({XK_Control_L, XK_s});
  EXPECT_TRUE(StaysQuiet(key));
  keyboard.Chord({XK_Control_L, XK_Alt_L, XK_s});
  EXPECT_TRUE(PressArrives(key));
}

// The first program keeps its key: a refused grab takes nothing away from it.
TEST(X11GlobalKeyTest, AKeyHeldElsewhereIsRefusedAndStaysWithItsHolder) {
  Keyboard keyboard;
  ASSERT_TRUE(keyboard.ok());
  X11GlobalKey holder;
  X11GlobalKey late;
  ASSERT_TRUE(holder.Grab(HotKey::kPause));
  EXPECT_FALSE(late.Grab(HotKey::kPause));
  keyboard.Tap(XK_Pause);
  EXPECT_TRUE(PressArrives(holder));
  EXPECT_TRUE(late.Grab(HotKey::kCtrlAltS));

  holder.Release();
  EXPECT_TRUE(late.Grab(HotKey::kPause));
  keyboard.Tap(XK_Pause);
  EXPECT_TRUE(PressArrives(late));
}

TEST(StopKeyWatcherOnX11Test, FallsBackToCtrlAltSAndSignalsItsPress) {
  Keyboard keyboard;
  ASSERT_TRUE(keyboard.ok());
  X11GlobalKey other_program;
  ASSERT_TRUE(other_program.Grab(HotKey::kPause));
  X11GlobalKey key;
  StopKeyWatcher watcher(&key, nullptr, platform::StopAnswer::kScript);
  int presses = 0;
  QObject::connect(&watcher, &StopKeyWatcher::pressed, [&] { ++presses; });
  EXPECT_EQ(watcher.Arm(), HotKey::kCtrlAltS);
  EXPECT_EQ(watcher.refused(), std::vector<HotKey>{HotKey::kPause});

  keyboard.Chord({XK_Control_L, XK_Alt_L, XK_s});
  QElapsedTimer clock;
  clock.start();
  while (presses == 0 && clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_EQ(presses, 1);

  watcher.Disarm();
  other_program.Release();
  EXPECT_EQ(watcher.Arm(), HotKey::kPause);
  EXPECT_TRUE(watcher.refused().empty());
}

}  // namespace
}  // namespace velmor::platform::x11

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the watcher's socket notifier needs an event loop
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
