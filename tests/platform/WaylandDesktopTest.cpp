// The wlroots desktop on a real compositor (headless sway), against a native Wayland window of
// known colours. The window asks to be full screen: the compositor then puts it at the output's
// top-left corner, whatever its rules for other windows.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/Desktop.h"

using velmor::platform::Desktop;
using velmor::platform::OverlayPicture;
using velmor::platform::PickInput;
using velmor::platform::ScreenImage;

namespace {

constexpr int kLeft = 100;
constexpr int kTop = 200;
constexpr int kStripe = 200;
constexpr int kHeight = 400;
constexpr std::uint32_t kBackground = 0x203040;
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
  PaintedWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setWindowTitle("velmor wayland test");
    QPixmap shape(kCursorWidth, kCursorHeight);
    shape.fill(ToQColor(kCursorColour));
    setCursor(QCursor(shape, kHotX, kHotY));
  }
  std::vector<QPoint> presses;
  int releases = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(kBackground));
    for (int i = 0; i < 4; ++i)
      painter.fillRect(kLeft + i * kStripe, kTop, kStripe, kHeight, ToQColor(kStripes[i]));
  }
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back(event->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
  void mouseDoubleClickEvent(QMouseEvent*) override {}
};

OverlayPicture Picture(const QImage& image) {
  return {image.width(), image.height(), static_cast<int>(image.bytesPerLine()), image.constBits()};
}

std::uint32_t At(const ScreenImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

}  // namespace

class WaylandDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QString("wayland"));
    desktop_ = velmor::platform::OpenSystemDesktop();
    QVERIFY(!desktop_->KnowsPointer());
    window_ = std::make_unique<PaintedWindow>();
    window_->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->devicePixelRatio(), 1.0);
    // Exposed is not yet shown: wait until a copy of the screen has the last stripe.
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
    QTest::newRow("left of the stripes") << kLeft - 1 << kTop << kBackground;
    QTest::newRow("top-left corner") << 0 << 0 << kBackground;
    QTest::newRow("bottom-right corner") << 1919 << 1079 << kBackground;
    QTest::newRow("top-right corner") << 1919 << 0 << kBackground;
  }
  void readsThePaintedColours() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(std::uint32_t, colour);
    // Right under the pointer, as the reader probes: the page's pixel, not the cursor's, also
    // where the compositor draws the cursor into every picture (a headless output).
    desktop_->SetCursorPos(x, y);
    QCOMPARE(desktop_->ReadPixel(x, y), colour);
    // Away from the pointer too.
    desktop_->SetCursorPos(kLeft + 2 * kStripe + 50, kTop + 50);
    QCOMPARE(desktop_->ReadPixel(x, y), colour);
  }

  // The pointer steps aside for a probe under it and comes back: the next click lands there.
  void probeLeavesThePointerWhereItWas() {
    window_->presses.clear();
    window_->releases = 0;
    const QPoint point(kLeft + kStripe + 20, kTop + 30);
    desktop_->SetCursorPos(point.x(), point.y());
    QCOMPARE(desktop_->ReadPixel(point.x(), point.y()), kStripes[1]);
    std::int32_t x = -1;
    std::int32_t y = -1;
    QVERIFY(desktop_->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), point);
    desktop_->LeftButtonDown();
    desktop_->LeftButtonUp();
    QTRY_COMPARE(window_->releases, 1);
    QCOMPARE(window_->presses, std::vector<QPoint>{point});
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
    QTest::newRow("bottom right") << 1919 << 1079 << 1919 << 1079;
    QTest::newRow("middle") << 960 << 541 << 960 << 541;
    QTest::newRow("beyond the edges") << -5 << 2000 << 0 << 1079;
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

  // The pointer lands on the very pixel asked for: the window sees the press there.
  void clickReachesTheWindowAtThePoint() {
    const QPoint points[] = {
        {kLeft + 50, kTop + 60}, {kLeft + kStripe + 77, kTop + 123}, {1919, 1079}, {0, 0}};
    window_->presses.clear();
    window_->releases = 0;
    int count = 0;
    for (const QPoint& point : points) {
      desktop_->SetCursorPos(point.x(), point.y());
      QVERIFY(!desktop_->ButtonHeld());
      desktop_->LeftButtonDown();
      QVERIFY(desktop_->ButtonHeld());
      desktop_->LeftButtonUp();
      QVERIFY(!desktop_->ButtonHeld());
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
    // The window sets its cursor once the pointer has entered it: wait for its colour.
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
    QCOMPARE(At(image, 0, 0), kBackground);
    QCOMPARE(At(image, 1919, 1079), kBackground);
  }

  // The pointer over the rectangle steps aside for its copy and comes back: no cursor in it.
  void captureAreaHasJustTheRectangleWithoutTheCursor() {
    const int x = kLeft + kStripe + 10;
    const int y = kTop + 100;
    desktop_->SetCursorPos(x, y);
    QTRY_VERIFY(At(desktop_->CaptureScreen(), x, y) == kCursorColour);
    const ScreenImage area = desktop_->CaptureArea(x - 50, y - 20, 100, 40);
    QCOMPARE(area.width, 100);
    QCOMPARE(area.height, 40);
    for (int row = 0; row < 40; ++row)
      for (int col = 0; col < 100; ++col)
        QVERIFY2(At(area, col, row) == kStripes[col < 40 ? 0 : 1],
                 qPrintable(QString("at %1,%2").arg(col).arg(row)));
    std::int32_t cx = -1;
    std::int32_t cy = -1;
    QVERIFY(desktop_->GetCursorPos(cx, cy));
    QCOMPARE(QPoint(cx, cy), QPoint(x, y));
    // Off the output: black.
    const ScreenImage corner = desktop_->CaptureArea(1910, 1070, 20, 20);
    QCOMPARE(At(corner, 5, 5), kBackground);
    QCOMPARE(At(corner, 15, 15), 0u);
    QCOMPARE(At(corner, 5, 15), 0u);
  }

  // A pick over the window takes the click: the pick tells the point, the window never sees it,
  // and once the pick ends the next click reaches the window again.
  void pickTakesTheClickFromTheWindowUnderIt() {
    std::unique_ptr<velmor::platform::PointerPick> pick = desktop_->OpenPointerPick();
    QVERIFY(pick);
    window_->presses.clear();
    window_->releases = 0;
    QVERIFY(pick->Begin());
    QVERIFY(pick->active());
    const QPoint point(kLeft + 2 * kStripe + 30, kTop + 70);
    desktop_->SetCursorPos(point.x() - 5, point.y());
    desktop_->SetCursorPos(point.x(), point.y());
    desktop_->LeftButtonDown();
    desktop_->LeftButtonUp();
    std::vector<PickInput> inputs;
    const auto clicked = [&] {
      for (const PickInput& input : pick->TakeInput()) inputs.push_back(input);
      return !inputs.empty() && inputs.back().kind == PickInput::kClick;
    };
    QTRY_VERIFY(clicked());
    QCOMPARE(inputs.back(), (PickInput{PickInput::kClick, point.x(), point.y()}));
    QVERIFY(inputs.size() >= 2);
    QCOMPARE(inputs[inputs.size() - 2], (PickInput{PickInput::kMove, point.x(), point.y()}));
    pick->End();
    QVERIFY(!pick->active());
    // Ordered per window: had the first click reached it, it would come before this one.
    desktop_->LeftButtonDown();
    desktop_->LeftButtonUp();
    QTRY_COMPARE(window_->releases, 1);
    QCOMPARE(window_->presses, std::vector<QPoint>{point});
  }

  // The desktop's overlay shows a picture over the window and takes no input: a click on one of
  // its pixels reaches the window, and a pick opened while it shows still takes the click.
  void overlayShowsAPictureAndLetsClicksThrough() {
    std::unique_ptr<velmor::platform::ScreenOverlay> overlay = desktop_->OpenScreenOverlay();
    QVERIFY(overlay);
    QCOMPARE(overlay->Size().width, 1920);
    QCOMPARE(overlay->Size().height, 1080);
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRect square(kLeft + 40, kTop + 40, 30, 30);  // on the white stripe
    QPainter(&picture).fillRect(square, QColor(0, 200, 255));
    picture.setPixel(1919, 1079, qRgb(255, 0, 0));
    overlay->Show(Picture(picture));
    const QPoint inside = square.center();
    QCOMPARE(desktop_->ReadPixel(inside.x(), inside.y()), 0xFFC800u);
    QCOMPARE(desktop_->ReadPixel(square.left(), square.top()), 0xFFC800u);
    QCOMPARE(desktop_->ReadPixel(square.left() - 1, square.top()), kStripes[0]);
    QCOMPARE(desktop_->ReadPixel(square.right() + 1, square.bottom() + 1), kStripes[0]);
    QCOMPARE(desktop_->ReadPixel(1919, 1079), 0x0000FFu);
    QCOMPARE(desktop_->ReadPixel(1918, 1079), kBackground);

    window_->presses.clear();
    window_->releases = 0;
    desktop_->SetCursorPos(inside.x(), inside.y());
    desktop_->LeftButtonDown();
    desktop_->LeftButtonUp();
    QTRY_COMPARE(window_->releases, 1);
    QCOMPARE(window_->presses, std::vector<QPoint>{inside});

    // The overlay's surface anew, above the pick's in the same layer: the pick still has it all.
    std::unique_ptr<velmor::platform::PointerPick> pick = desktop_->OpenPointerPick();
    QVERIFY(pick->Begin());
    overlay->Hide();
    overlay->Show(Picture(picture));
    desktop_->SetCursorPos(inside.x() + 1, inside.y());
    desktop_->SetCursorPos(inside.x(), inside.y());
    desktop_->LeftButtonDown();
    desktop_->LeftButtonUp();
    std::vector<PickInput> inputs;
    QTRY_VERIFY((std::ranges::copy(pick->TakeInput(), std::back_inserter(inputs)),
                 !inputs.empty() && inputs.back().kind == PickInput::kClick));
    QCOMPARE(inputs.back(), (PickInput{PickInput::kClick, inside.x(), inside.y()}));
    pick->End();
    // The picture stayed through the pick.
    QCOMPARE(desktop_->ReadPixel(inside.x(), inside.y()), 0xFFC800u);

    // A new picture takes the old one's place; hidden, the window shows again.
    picture.fill(Qt::transparent);
    const QRect moved = square.translated(kStripe, 0);
    QPainter(&picture).fillRect(moved, QColor(0, 200, 255));
    overlay->Show(Picture(picture));
    QCOMPARE(desktop_->ReadPixel(inside.x(), inside.y()), kStripes[0]);
    QCOMPARE(desktop_->ReadPixel(moved.center().x(), moved.center().y()), 0xFFC800u);
    overlay->Hide();
    QCOMPARE(desktop_->ReadPixel(moved.center().x(), moved.center().y()), kStripes[1]);
    // Shown again after the hide, and the window had only the one click.
    overlay->Show(Picture(picture));
    QCOMPARE(desktop_->ReadPixel(moved.center().x(), moved.center().y()), 0xFFC800u);
    overlay.reset();
    QCOMPARE(desktop_->ReadPixel(moved.center().x(), moved.center().y()), kStripes[1]);
    QCOMPARE(window_->presses, std::vector<QPoint>{inside});
  }

  // Two desktops at once (the runner's and the reader's): each has its own pointer device, and
  // the one that moved last places the cursor.
  void aSecondDesktopMovesTheSameCursor() {
    std::unique_ptr<Desktop> other = velmor::platform::OpenSystemDesktop();
    window_->presses.clear();
    window_->releases = 0;
    desktop_->SetCursorPos(10, 10);
    other->SetCursorPos(kLeft + 33, kTop + 44);
    other->LeftButtonDown();
    other->LeftButtonUp();
    QTRY_COMPARE(window_->releases, 1);
    QCOMPARE(window_->presses.back(), QPoint(kLeft + 33, kTop + 44));
  }

 private:
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<PaintedWindow> window_;
};

QTEST_MAIN(WaylandDesktopTest)
#include "WaylandDesktopTest.moc"
