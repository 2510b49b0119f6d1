/*
 * Shows a note beside the pointer in a window that lets input through and takes no focus, so a
 * click reaches what lies beneath.
 */
#include "setup/PickHint.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace velmor::setup {
namespace {
constexpr int kGap = 18;  // clear of the cross-hair
}  // namespace

PickHint::PickHint()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("PickHint"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setStyleSheet(QStringLiteral(
      "QLabel { background: #fff8c0; color: black; border: 1px solid black; padding: 3px; }"));
  QFont font = this->font();
  font.setPixelSize(12);
  setFont(font);
}

void PickHint::ShowNear(int x, int y) {
  // The size must fit the current text first, as the edge tests below use width() and height().
  adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  const QPoint pointer(static_cast<int>(std::lround(x / ratio)),
                       static_cast<int>(std::lround(y / ratio)));
  QPoint at = pointer + QPoint(kGap, kGap);
  if (screen != nullptr) {
    const QRect area = screen->virtualGeometry();
    // Each axis flips by itself: with a width of 150 and a right edge of 1919, a pointer at 1800
    // would put the end at 1818 + 150 = 1968, so the note starts at 1800 - 18 - 150 = 1632.
    if (at.x() + width() > area.right()) at.setX(pointer.x() - kGap - width());
    if (at.y() + height() > area.bottom()) at.setY(pointer.y() - kGap - height());
  }
  move(at);
  if (!isVisible()) show();
  raise();
}

}  // namespace velmor::setup
