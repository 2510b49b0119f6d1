/*
 * Draws text with Qt into an off-screen image and copies it pixel by pixel to the box's place on
 * the fake screen.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "platform/fake/FakeDesktop.h"
#include "shared/ResultBox.h"

namespace velmor::testing {

// Paints `text` into the fake screen as a page's result box: `digits` on `patch`.
inline void PaintResultBox(platform::FakeDesktop& desktop, ResultBox box, const QString& text,
                           QColor patch, QColor digits) {
  QImage image(box.width, box.height, QImage::Format_RGB32);
  image.fill(patch);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPixelSize(34);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(digits);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  painter.end();
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const QRgb c = image.pixel(x, y);
      // QRgb keeps red in its high colour byte, the fake screen in its low one, so the channels
      // are repacked: (190, 20, 30) becomes 0x1E14BE.
      desktop.SetPixel(box.left + x, box.top + y,
                       static_cast<std::uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16));
    }
  }
}

}  // namespace velmor::testing
