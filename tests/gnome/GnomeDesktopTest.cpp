// The GNOME desktop inside a headless GNOME session (scripts/test-gnome.sh), against a real
// Wayland window of known colours. The compositor places the window where it likes: the test
// finds it in a captured picture by its stripes.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gnome/GnomeDesktop.h"

using velmor::platform::Desktop;
using velmor::platform::ScreenImage;

namespace {

constexpr int kStripe = 120;
constexpr int kHeight = 160;
constexpr int kStripeCount = 4;
// Colours that neither the background nor a shell shows, red low, blue high.
constexpr std::uint32_t kStripes[kStripeCount] = {0x1030D0, 0xE0C020, 0x20A040, 0x563412};
// What the last stripe turns into once the window has seen a click.
constexpr std::uint32_t kClicked = 0xB020B0;
constexpr int kBoundMs = 10000;

QColor ToQColor(std::uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

class PaintedWindow : public QWidget {
 public:
  PaintedWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setFixedSize(kStripe * kStripeCount, kHeight);
  }
  std::vector<QPoint> presses;  // in the window: Wayland tells no global positions
  int releases = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int i = 0; i < kStripeCount; ++i) {
      const bool clicked = i == kStripeCount - 1 && !presses.empty();
      painter.fillRect(i * kStripe, 0, kStripe, kHeight,
                       ToQColor(clicked ? kClicked : kStripes[i]));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back(event->position().toPoint());
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
  void mouseDoubleClickEvent(QMouseEvent*) override {}
};

std::uint32_t At(const ScreenImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// The window's top-left corner: the first point of the first stripe whose neighbours to the
// left and above are not that stripe, with the other stripes where they belong.
std::optional<QPoint> FindWindow(const ScreenImage& image) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (At(image, x, y) != kStripes[0] || At(image, x - 1, y) == kStripes[0] ||
          At(image, x, y - 1) == kStripes[0])
        continue;
      bool all = true;
      for (int i = 1; i < kStripeCount; ++i)
        all = all && At(image, x + i * kStripe, y + kHeight - 1) == kStripes[i];
      if (all) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

}  // namespace

class GnomeDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    desktop_ = velmor::platform::gnome::OpenGnomeDesktop();
    window_ = std::make_unique<PaintedWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->devicePixelRatio(), 1.0);
    std::optional<QPoint> found;
    QTRY_VERIFY_WITH_TIMEOUT((found = FindWindow(desktop_->CaptureScreen())).has_value(), kBoundMs);
    origin_ = *found;
  }
  void cleanupTestCase() {
    window_.reset();
    desktop_.reset();
  }

  void screenshotIsTheMonitor() {
    const ScreenImage image = desktop_->CaptureScreen();
    const QSize monitor = window_->screen()->geometry().size();
    QCOMPARE(image.width, monitor.width());
    QCOMPARE(image.height, monitor.height());
    QCOMPARE(image.rgb.size(), std::size_t(image.width) * image.height * 3);
  }

  void readPixel_data() {
    QTest::addColumn<int>("x");  // relative to the window; far values are absolute
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("in_window");
    QTest::addColumn<uint>("colour");
    for (int i = 0; i < kStripeCount - 1; ++i) {
      QTest::addRow("stripe %d top-left", i) << i * kStripe << 0 << true << uint(kStripes[i]);
      QTest::addRow("stripe %d bottom-right", i)
          << i * kStripe + kStripe - 1 << kHeight - 1 << true << uint(kStripes[i]);
    }
    QTest::newRow("left of the screen") << -1 << 10 << false << 0u;
    QTest::newRow("above the screen") << 10 << -1 << false << 0u;
    QTest::newRow("far off") << INT32_MAX << INT32_MIN << false << 0u;
  }
  void readPixel() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, in_window);
    QFETCH(uint, colour);
    if (in_window) {
      x += origin_.x();
      y += origin_.y();
    }
    QCOMPARE(desktop_->ReadPixel(x, y), colour);
  }

  void beyondTheRightAndBottomEdge() {
    const QSize monitor = window_->screen()->geometry().size();
    QCOMPARE(desktop_->ReadPixel(monitor.width(), 0), 0u);
    QCOMPARE(desktop_->ReadPixel(0, monitor.height()), 0u);
  }

  void pointerPickIsNotAvailable() { QVERIFY(desktop_->OpenPointerPick() == nullptr); }

  // Last: the click repaints the window.
  void clickReachesTheWindow() {
    const QPoint target(2 * kStripe + 30, 40);
    const QPoint on_screen = origin_ + target;
    std::int32_t x = 0;
    std::int32_t y = 0;
    desktop_->SetCursorPos(on_screen.x(), on_screen.y());
    QVERIFY(desktop_->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), on_screen);
    QVERIFY(!desktop_->ButtonHeld());
    desktop_->LeftButtonDown();
    QVERIFY(desktop_->ButtonHeld());
    QTRY_COMPARE_WITH_TIMEOUT(window_->presses.size(), std::size_t(1), kBoundMs);
    QCOMPARE(window_->presses[0], target);
    desktop_->LeftButtonUp();
    QVERIFY(!desktop_->ButtonHeld());
    QTRY_COMPARE_WITH_TIMEOUT(window_->releases, 1, kBoundMs);
    // The repaint reaches the stream's next picture.
    const QPoint last = origin_ + QPoint((kStripeCount - 1) * kStripe + 5, 5);
    QTRY_COMPARE_WITH_TIMEOUT(desktop_->ReadPixel(last.x(), last.y()), kClicked, kBoundMs);
  }

 private:
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<PaintedWindow> window_;
  QPoint origin_;
};

int main(int argc, char** argv) {
  // Outside the session that scripts/test-gnome.sh starts there is nothing to test against.
  if (std::getenv("VELMOR_GNOME_SESSION") == nullptr) {
    std::puts("Skipped: needs the headless GNOME session of scripts/test-gnome.sh");
    return 77;
  }
  QApplication app(argc, argv);
  GnomeDesktopTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "GnomeDesktopTest.moc"
