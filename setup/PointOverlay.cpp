/*
 * Draws the fields' markers and the frame of the result box over the screen, in one of two ways.
 * By default the widget itself is the overlay, cut to the markers' outline by its mask. After
 * DrawOnDesktop the widget stays hidden, and the same drawing goes as a picture to the desktop's
 * own overlay. New markers or a new box pass through Reshape, which renews whichever of the two is
 * in use. Input comes in physical pixels and is divided by ratio_ for drawing; geometry, shape and
 * painting share the same helpers, so they agree.
 */
#include "setup/PointOverlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace velmor::setup {
namespace {

constexpr int kOuterRadius = 10;
constexpr int kInnerRadius = 6;
constexpr int kOpenAroundPoint = 2;  // pixels kept clear round every point, whoever's marker
constexpr int kCaptionGap = 8;
constexpr int kBoxGap = 2;    // between the box and its frame
constexpr int kBoxFrame = 3;  // the frame's width

}  // namespace

PointOverlay::PointOverlay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("PointOverlay"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  QFont font = this->font();
  font.setPixelSize(11);
  font.setBold(true);
  setFont(font);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(screen->virtualGeometry());
    ratio_ = screen->devicePixelRatio();
  }
  // An empty region would remove the mask and uncover the whole window, so a single pixel stands
  // for "nothing"; Reshape does the same.
  setMask(QRegion(0, 0, 1, 1));  // nothing to show until the markers come
}

PointOverlay::~PointOverlay() = default;

// Switches to the desktop's overlay, which this object then owns; null leaves the window in use.
// Nothing is drawn yet: that takes SetShown(true).
void PointOverlay::DrawOnDesktop(std::unique_ptr<platform::ScreenOverlay> screen) {
  if (!screen) return;
  hide();
  screen_ = std::move(screen);
  ratio_ = 1.0;  // the picture's pixels are the screen's
  // Called for its side effect: it fills screen_size_, from which Canvas() takes the size of the
  // picture.
  area();
}

void PointOverlay::SetShown(bool on) {
  if (!screen_) {
    setVisible(on);
    return;
  }
  if (!on) {
    shown_on_desktop_ = false;
    screen_->Hide();
    return;
  }
  // A failed drawing must not leave a half-shown overlay behind, so it is hidden before the caller
  // gets the exception.
  try {
    ShowOnDesktop();
  } catch (...) {
    screen_->Hide();
    throw;
  }
  shown_on_desktop_ = true;
}

bool PointOverlay::shown() const {
  return screen_ ? shown_on_desktop_ : isVisible();
}

// The covered area in physical pixels, the unit of the field points: a window 1280 logical pixels
// wide at ratio 1.5 gives 1920. With a desktop overlay this also renews screen_size_, so a changed
// screen size reaches the drawing only after a call here.
ScreenArea PointOverlay::area() {
  if (screen_) {
    const platform::ScreenSize size = screen_->Size();
    screen_size_ = QSize(size.width, size.height);
    return {0, 0, size.width, size.height};
  }
  const QRect logical = geometry();
  return {static_cast<int>(std::lround(logical.x() * ratio_)),
          static_cast<int>(std::lround(logical.y() * ratio_)),
          static_cast<int>(std::lround(logical.width() * ratio_)),
          static_cast<int>(std::lround(logical.height() * ratio_))};
}

QRect PointOverlay::Canvas() const {
  return screen_ ? QRect(QPoint(0, 0), screen_size_) : geometry();
}

QColor PointOverlay::ColourOf(Marker::Kind kind) {
  switch (kind) {
    case Marker::Kind::kNumberDark:
      return QColor(255, 0, 255);
    case Marker::Kind::kNumberLit:
      return QColor(0, 230, 0);
    case Marker::Kind::kOffScreen:
      return QColor(255, 140, 0);
    case Marker::Kind::kOther:
      break;
  }
  return QColor(0, 200, 255);
}

QString PointOverlay::CaptionOf(const Marker& marker) {
  const QString number = QString::number(marker.field);
  switch (marker.kind) {
    case Marker::Kind::kNumberLit:
      return tr("%1 leuchtet").arg(number);
    case Marker::Kind::kOffScreen:
      return tr("%1 außerhalb").arg(number);
    default:
      return number;
  }
}

// From physical screen pixels to drawing coordinates: at ratio 1.5, x 300 becomes 200, less the
// canvas's left edge. That edge can differ from 0 when several screens form the virtual desktop.
QPoint PointOverlay::Local(const Marker& marker) const {
  return QPoint(static_cast<int>(std::lround(marker.x / ratio_)),
                static_cast<int>(std::lround(marker.y / ratio_))) -
         Canvas().topLeft();
}

QRegion PointOverlay::RingAt(QPoint centre) const {
  const QRegion outer(QRect(centre.x() - kOuterRadius, centre.y() - kOuterRadius,
                            2 * kOuterRadius + 1, 2 * kOuterRadius + 1),
                      QRegion::Ellipse);
  const QRegion inner(QRect(centre.x() - kInnerRadius, centre.y() - kInnerRadius,
                            2 * kInnerRadius + 1, 2 * kInnerRadius + 1),
                      QRegion::Ellipse);
  // The ring is 21 pixels across with a hole of 13, so the band is about 4 wide and the point
  // itself stays open.
  return outer.subtracted(inner);
}

// Above and to the right of the point, clear of the points in its row and column.
QRect PointOverlay::CaptionRect(const Marker& marker) const {
  const QPoint centre = Local(marker);
  const QFontMetrics metrics(font());
  const QSize size(metrics.horizontalAdvance(CaptionOf(marker)) + 4, metrics.height());
  QRect rect(QPoint(centre.x() + kCaptionGap, centre.y() - kCaptionGap - size.height()), size);
  // A caption that would leave the canvas goes to the left of the point, and one cut off at the
  // top goes below it. The two tests are independent, so in the top right corner both apply.
  if (rect.right() >= Canvas().width()) rect.moveRight(centre.x() - kCaptionGap);
  if (rect.top() < 0) rect.moveTop(centre.y() + kCaptionGap);
  return rect;
}

QRegion PointOverlay::BoxFrame() const {
  if (!result_box_ || result_box_->empty()) return {};
  const ResultBox& box = *result_box_;
  const QPoint topLeft = QPoint(static_cast<int>(std::lround(box.left / ratio_)),
                                static_cast<int>(std::lround(box.top / ratio_))) -
                         Canvas().topLeft();
  const QSize size(static_cast<int>(std::lround(box.width / ratio_)),
                   static_cast<int>(std::lround(box.height / ratio_)));
  // The frame stands clear of the box: at ratio 1 a box starting at x 100 has its inner edge at 98
  // and its outer edge at 95, so columns 95 to 97 are painted.
  const QRect inner = QRect(topLeft, size).adjusted(-kBoxGap, -kBoxGap, kBoxGap, kBoxGap);
  const QRect outer = inner.adjusted(-kBoxFrame, -kBoxFrame, kBoxFrame, kBoxFrame);
  return QRegion(outer).subtracted(QRegion(inner));
}

// Above the frame's top-left corner, or below it at the top of the screen.
QRect PointOverlay::BoxCaptionRect() const {
  const QRegion frame = BoxFrame();
  if (frame.isEmpty()) return {};
  const QRect outer = frame.boundingRect();
  const QFontMetrics metrics(font());
  const QString caption = tr("Ergebnisfeld");
  QRect rect(QPoint(outer.left(), outer.top() - metrics.height()),
             QSize(metrics.horizontalAdvance(caption) + 4, metrics.height()));
  if (rect.top() < 0) rect.moveTop(outer.bottom() + 1);
  return rect;
}

QRegion PointOverlay::Shape() const {
  QRegion shape = BoxFrame();
  if (!shape.isEmpty()) shape += BoxCaptionRect();
  for (const Marker& marker : markers_) {
    shape += RingAt(Local(marker));
    shape += CaptionRect(marker);
  }
  // A second loop, because a neighbour's ring or caption may lie over a point; cutting while
  // adding would let a later marker close the hole again. The 5 by 5 opening keeps the overlay off
  // the pixel that PlaceMarkers reads, which would otherwise return a marker's colour. An
  // off-screen marker doesn't stand on its real point, so it needs no hole.
  for (const Marker& marker : markers_) {
    if (marker.kind == Marker::Kind::kOffScreen) continue;
    const QPoint centre = Local(marker);
    shape -= QRect(centre.x() - kOpenAroundPoint, centre.y() - kOpenAroundPoint,
                   2 * kOpenAroundPoint + 1, 2 * kOpenAroundPoint + 1);
  }
  return shape;
}

void PointOverlay::SetMarkers(std::vector<Marker> markers) {
  if (markers == markers_) return;
  markers_ = std::move(markers);
  Reshape();
}

void PointOverlay::SetResultBox(std::optional<ResultBox> box) {
  // An empty box counts as none, so going from one to the other causes no redraw.
  if (box && box->empty()) box.reset();
  if (box == result_box_) return;
  result_box_ = box;
  Reshape();
}

void PointOverlay::Reshape() {
  if (screen_) {
    // While hidden, only the stored markers and box change; SetShown(true) later draws from them.
    if (shown_on_desktop_) ShowOnDesktop();
    return;
  }
  const QRegion shape = Shape();
  setMask(shape.isEmpty() ? QRegion(0, 0, 1, 1) : shape);
  update();
}

void PointOverlay::KeepOnTop() {
  // Only an X server stacks windows; other platforms (the tests' offscreen one) would complain.
  if (!screen_ && QGuiApplication::platformName() == QStringLiteral("xcb")) raise();
}

void PointOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

// The picture that the window would show: the same drawing, cut to the same shape, on a
// transparent ground.
void PointOverlay::ShowOnDesktop() {
  QImage picture(Canvas().size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  // A canvas without size gives a null image, on which a painter can't start; Show then gets a
  // size of 0 by 0.
  if (!picture.isNull()) {  // a screen of no size yet
    QPainter painter(&picture);
    // A painter on an image doesn't take over the widget's font, yet CaptionRect measures with it;
    // without this line the texts wouldn't fit their boxes.
    painter.setFont(font());
    // The picture has no window mask, so the clip does its work here, including the openings round
    // the points.
    painter.setClipRegion(Shape());
    Paint(painter);
  }
  // The pixels belong to the local picture and are freed when this function returns.
  screen_->Show({picture.width(), picture.height(), static_cast<int>(picture.bytesPerLine()),
                 picture.constBits()});
}

void PointOverlay::Paint(QPainter& painter) const {
  // Solid colours only: without a compositor nothing can be see-through, and the shape already
  // cuts every marker to its outline.
  // Captions after all rings, so that a neighbour's ring never cuts into one, and the long
  // captions (lit, off screen) last, over their neighbours' short ones.
  for (const QRect& rect : BoxFrame()) painter.fillRect(rect, BoxColour());
  for (const Marker& marker : markers_) {
    const QColor colour = ColourOf(marker.kind);
    for (const QRect& rect : RingAt(Local(marker))) painter.fillRect(rect, colour);
  }
  painter.setPen(Qt::black);
  if (const QRect caption = BoxCaptionRect(); !caption.isEmpty()) {
    painter.fillRect(caption, BoxColour());
    painter.drawText(caption, Qt::AlignCenter, tr("Ergebnisfeld"));
  }
  // The first pass draws the short captions, the second the long ones.
  for (const bool longCaptions : {false, true}) {
    for (const Marker& marker : markers_) {
      const bool isLong =
          marker.kind == Marker::Kind::kNumberLit || marker.kind == Marker::Kind::kOffScreen;
      if (isLong != longCaptions) continue;
      const QRect caption = CaptionRect(marker);
      painter.fillRect(caption, ColourOf(marker.kind));
      painter.drawText(caption, Qt::AlignCenter, CaptionOf(marker));
    }
  }
}

}  // namespace velmor::setup
