/*
 * Paints a table's result as digits, either one number on a coloured patch or a row of recent
 * ones. Both painters fill their whole rectangle first, so nothing of the previous picture
 * remains, and take their colours from WheelColourOf through the two mapping functions. They leave
 * the painter's font and pen changed.
 */
#include "table/ResultDisplay.h"

#include <QFont>
#include <algorithm>

#include "shared/WheelColour.h"

namespace velmor::table {

namespace {

void SetDigitFont(QPainter& painter, int pixels) {
  QFont font = painter.font();
  // A pixel size keeps the digits the same height whatever the screen's DPI.
  font.setPixelSize(pixels);
  font.setBold(true);
  painter.setFont(font);
}

}  // namespace

QColor PatchColourOf(int number) {
  switch (WheelColourOf(number)) {
    case WheelColour::kGreen:
      return result_colours::kGreenPatch;
    case WheelColour::kRed:
      return result_colours::kRedPatch;
    case WheelColour::kBlack:
      break;
  }
  return result_colours::kBlackPatch;
}

QColor StripDigitColourOf(int number) {
  switch (WheelColourOf(number)) {
    case WheelColour::kGreen:
      return result_colours::kGreenDigits;
    case WheelColour::kRed:
      return result_colours::kRedDigits;
    case WheelColour::kBlack:
      break;
  }
  return result_colours::kBlackDigits;
}

void PaintResultBox(QPainter& painter, const QRect& box, std::optional<int> number, bool running) {
  // A running wheel hides the number even if the caller still passes the last one.
  const bool shown = number && !running;
  painter.fillRect(box, shown ? PatchColourOf(*number) : result_colours::kWaitingPatch);
  if (!shown && !running) return;
  SetDigitFont(painter, 34);
  painter.setPen(result_colours::kDigits);
  painter.drawText(box, Qt::AlignCenter, shown ? QString::number(*number) : QStringLiteral("???"));
}

void PaintResultStrip(QPainter& painter, const QRect& strip, const std::vector<int>& results) {
  painter.fillRect(strip, result_colours::kStrip);
  const int shown = std::min<int>(kStripSlots, static_cast<int>(results.size()));
  const int slotWidth = strip.width() / kStripSlots;
  SetDigitFont(painter, 30);
  for (int slot = 0; slot < shown; ++slot) {
    // With 10 results and 8 shown, slot 0 takes index 2 and slot 7 index 9. With 3 results, slots
    // 0 to 2 take them all and the rest stay blank.
    const int number = results[results.size() - shown + slot];
    painter.setPen(StripDigitColourOf(number));
    const QRect cell(strip.left() + slot * slotWidth, strip.top(), slotWidth, strip.height());
    painter.drawText(cell, Qt::AlignCenter, QString::number(number));
  }
}

}  // namespace velmor::table
