// The X11 desktop on a virtual X server, against a real window of known colours at a known
// place (no window manager: the window appears exactly where it is put).
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/Desktop.h"

using velmor::platform::Desktop;
using velmor::platform::ScreenImage;

namespace {

constexpr int kLeft = 100;
constexpr int kTop = 200;
constexpr int kStripe = 200;
constexpr int kHeight = 400;
// Stripes from left to right, as the probe gives them (red low, blue high).
constexpr std::uint32_t kStripes[] = {0xFFFFFF, 0x0000FF, 0xFF0000, 0x563412};

// A cursor of one flat colour whose hot spot is not its corner.
constexpr int kCursorWidth = 12;
constexpr int kCursorHeight = 10;
constexpr int kHotX = 5;
constexpr int kHotY = 7;
constexpr std::uint32_t kCursorColour = 0x00FF00;

QColor ToQColor(std::uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

class PaintedWindow : public QWidget {
 public:
  PaintedWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
    setGeometry(kLeft, kTop, kStripe * 4, kHeight);
    QPixmap shape(kCursorWidth, kCursorHeight);
    shape.fill(ToQColor(kCursorColour));
    setCursor(QCursor(shape, kHotX, kHotY));
  }
  std::vector<QPoint> presses;
  int releases = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int i = 0; i < 4; ++i)
      painter.fillRect(i * kStripe, 0, kStripe, kHeight, ToQColor(kStripes[i]));
  }
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back(event->globalPosition().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
  void mouseDoubleClickEvent(QMouseEvent*) override {}
};

std::uint32_t At(const ScreenImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

}  // namespace

class X11DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    desktop_ = velmor::platform::OpenSystemDesktop();
    window_ = std::make_unique<PaintedWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->devicePixelRatio(), 1.0);
    // Exposed is not yet painted: wait until the server shows the last stripe.
    QTRY_COMPARE(desktop_->ReadPixel(kLeft + 3 * kStripe + 10, kTop + 10), kStripes[3]);
  }
  void cleanupTestCase() {
    window_.reset();
    desktop_.reset();
  }

  void readsThePaintedColours_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<std::uint32_t>("colour");
    QTest::newRow("white") << kLeft + 10 << kTop + 10 << 0xFFFFFFu;
    QTest::newRow("red") << kLeft + kStripe << kTop << 0x0000FFu;
    QTest::newRow("blue") << kLeft + 3 * kStripe - 1 << kTop + kHeight - 1 << 0xFF0000u;
    QTest::newRow("mixed") << kLeft + 4 * kStripe - 1 << kTop + 200 << 0x563412u;
  }
  void readsThePaintedColours() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(std::uint32_t, colour);
    desktop_->SetCursorPos(0, 0);  // the cursor plays no part in a probe
    QCOMPARE(desktop_->ReadPixel(x, y), colour);
  }

  void pointsOffTheScreenReadZero_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("left") << -1 << 300;
    QTest::newRow("above") << 300 << -1;
    QTest::newRow("right") << 1920 << 300;
    QTest::newRow("below") << 300 << 1080;
    QTest::newRow("far") << 65535 << 65535;
  }
  void pointsOffTheScreenReadZero() {
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(desktop_->ReadPixel(x, y), 0u);
  }

  void cursorReadsBackWhereItWasPut_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected_x");
    QTest::addColumn<int>("expected_y");
    QTest::newRow("top left") << 0 << 0 << 0 << 0;
    QTest::newRow("top right") << 1919 << 0 << 1919 << 0;
    QTest::newRow("bottom left") << 0 << 1079 << 0 << 1079;
    QTest::newRow("bottom right") << 1919 << 1079 << 1919 << 1079;
    QTest::newRow("middle") << 960 << 541 << 960 << 541;
    QTest::newRow("beyond the edges") << -5 << 2000 << 0 << 1079;
    // Past 16 bits: must stop at the edge, not wrap around to somewhere on the screen.
    QTest::newRow("far beyond") << 65536 + 500 << -65536 + 300 << 1919 << 0;
  }
  void cursorReadsBackWhereItWasPut() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, expected_x);
    QFETCH(int, expected_y);
    desktop_->SetCursorPos(x, y);
    std::int32_t read_x = -1;
    std::int32_t read_y = -1;
    QVERIFY(desktop_->GetCursorPos(read_x, read_y));
    QCOMPARE(read_x, expected_x);
    QCOMPARE(read_y, expected_y);
  }

  void clickReachesTheWindowAtThePoint() {
    const QPoint points[] = {{kLeft + 50, kTop + 60},
                             {kLeft + kStripe + 77, kTop + 123},
                             {kLeft + 4 * kStripe - 1, kTop + kHeight - 1}};
    window_->presses.clear();
    window_->releases = 0;
    int count = 0;
    for (const QPoint& point : points) {
      desktop_->SetCursorPos(point.x(), point.y());
      QVERIFY(!desktop_->ButtonHeld());
      desktop_->LeftButtonDown();
      QTRY_VERIFY(desktop_->ButtonHeld());
      desktop_->LeftButtonUp();
      QTRY_VERIFY(!desktop_->ButtonHeld());
      ++count;
      QTRY_COMPARE(window_->releases, count);
      QCOMPARE(window_->presses.size(), static_cast<std::size_t>(count));
      QCOMPARE(window_->presses.back(), point);
    }
  }

  void captureHasTheScreenAndTheCursorWithItsHotSpotAtThePointer() {
    const int x = kLeft + 60;
    const int y = kTop + 150;
    desktop_->SetCursorPos(x, y);
    ScreenImage image;
    // The server takes the window's cursor once the pointer is over it: wait for its colour.
    QTRY_VERIFY((image = desktop_->CaptureScreen(), At(image, x, y) == kCursorColour));
    QCOMPARE(image.width, 1920);
    QCOMPARE(image.height, 1080);
    QCOMPARE(image.rgb.size(), std::size_t{1920 * 1080 * 3});
    const int left = x - kHotX;
    const int top = y - kHotY;
    for (int row = top - 1; row <= top + kCursorHeight; ++row)
      for (int col = left - 1; col <= left + kCursorWidth; ++col) {
        const bool on_cursor =
            row >= top && row < top + kCursorHeight && col >= left && col < left + kCursorWidth;
        QVERIFY2(At(image, col, row) == (on_cursor ? kCursorColour : kStripes[0]),
                 qPrintable(QString("at %1,%2").arg(col).arg(row)));
      }
    for (int i = 0; i < 4; ++i)
      QCOMPARE(At(image, kLeft + i * kStripe + 100, kTop + 350), kStripes[i]);
  }

  void captureLeavesOutACursorOffTheScreenEdgeWithoutFault() {
    desktop_->SetCursorPos(1919, 1079);
    const ScreenImage image = desktop_->CaptureScreen();
    QCOMPARE(image.width, 1920);
    QCOMPARE(image.height, 1080);
    QCOMPARE(At(image, kLeft + 10, kTop + 10), kStripes[0]);
  }

  void captureAreaHasJustTheRectangleWithoutTheCursor() {
    const int x = kLeft + kStripe + 10;
    const int y = kTop + 100;
    desktop_->SetCursorPos(x, y);
    QTRY_VERIFY(At(desktop_->CaptureScreen(), x, y) == kCursorColour);
    // Across the border of the first two stripes, the pointer in the middle.
    const ScreenImage area = desktop_->CaptureArea(x - 50, y - 20, 100, 40);
    QCOMPARE(area.width, 100);
    QCOMPARE(area.height, 40);
    QCOMPARE(area.rgb.size(), std::size_t{100 * 40 * 3});
    for (int row = 0; row < 40; ++row)
      for (int col = 0; col < 100; ++col)
        QVERIFY2(At(area, col, row) == kStripes[col < 40 ? 0 : 1],
                 qPrintable(QString("at %1,%2").arg(col).arg(row)));
  }

  void captureAreaIsBlackOffTheScreen() {
    desktop_->SetCursorPos(kLeft + 10, kTop + 10);
    const ScreenImage screen = desktop_->CaptureScreen();
    struct Case {
      int left, top, width, height;
    } cases[] = {{1900, 1060, 40, 30},
                 {-10, kTop - 5, 30, 20},
                 {kLeft - 5, -7, 20, 30},
                 {2000, 10, 10, 10},
                 {-50, -50, 10, 10}};
    for (const Case& c : cases) {
      const ScreenImage area = desktop_->CaptureArea(c.left, c.top, c.width, c.height);
      const ScreenImage expected =
          velmor::platform::CropImage(screen, c.left, c.top, c.width, c.height);
      QCOMPARE(area.width, c.width);
      QCOMPARE(area.height, c.height);
      QVERIFY2(area.rgb == expected.rgb, qPrintable(QString("at %1,%2").arg(c.left).arg(c.top)));
    }
    QCOMPARE(desktop_->CaptureArea(10, 10, 0, 5).rgb.size(), std::size_t{0});
  }

 private:
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<PaintedWindow> window_;
};

QTEST_MAIN(X11DesktopTest)
#include "X11DesktopTest.moc"
