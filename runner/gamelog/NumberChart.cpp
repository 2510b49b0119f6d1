/*
 * Paints the counts as two rows of bars, the single numbers above and the outside chances below.
 * SetStats keeps a copy and asks for a repaint; paintEvent builds captions, counts and colours
 * from that copy each time and hands each row to DrawBars. Each row is scaled to its own tallest
 * bar, so heights compare only within a row.
 */
#include "runner/gamelog/NumberChart.h"

#include <QPainter>
#include <algorithm>
#include <utility>
#include <vector>

namespace velmor::runner::gamelog {

namespace {

const QColor kRed(200, 30, 30);
const QColor kBlack(30, 30, 30);
const QColor kGreen(0, 140, 60);
const QColor kOutside(60, 90, 170);
constexpr int kMargin = 6;

// One row of bars with their counts above and captions below, scaled to the tallest.
void DrawBars(QPainter& painter, const QRect& area,
              const std::vector<std::pair<QString, int>>& bars,
              const std::vector<QColor>& colours) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int text_height = metrics.height();
  const int count = static_cast<int>(bars.size());
  // Kept as a fraction so that rounding does not add up: 748 pixels for 37 bars give 20.2 each,
  // and the last bar starts at 727 instead of 720.
  const double slot = static_cast<double>(area.width()) / count;
  // Starts at 1 so that a row of zero counts does not divide by zero below.
  int most = 1;
  for (const auto& bar : bars) most = std::max(most, bar.second);
  const int bar_bottom = area.bottom() - text_height;
  // Two text lines are set aside, one for the captions and one for the count above the tallest
  // bar.
  const int bar_room = area.height() - 2 * text_height;
  for (int i = 0; i < count; ++i) {
    const int left = area.left() + static_cast<int>(i * slot);
    const int width = std::max(2, static_cast<int>(slot) - 2);
    // Multiplied before dividing, as these are integers: 3 of at most 4 in 100 pixels gives 75,
    // while 3 / 4 first would give 0.
    const int height = bars[i].second * bar_room / most;
    painter.fillRect(left + 1, bar_bottom - height, width, height, colours[i]);
    const QRect caption(left, bar_bottom, static_cast<int>(slot), text_height);
    painter.drawText(caption, Qt::AlignCenter, bars[i].first);
    if (bars[i].second > 0) {
      const QRect value(left, bar_bottom - height - text_height, static_cast<int>(slot),
                        text_height);
      painter.drawText(value, Qt::AlignCenter, QString::number(bars[i].second));
    }
  }
}

}  // namespace

NumberChart::NumberChart(QWidget* parent) : QWidget(parent) {
  setMinimumSize(560, 260);
}

void NumberChart::SetStats(const NumberStats& stats) {
  stats_ = stats;
  update();
}

QSize NumberChart::sizeHint() const {
  return {760, 320};
}

void NumberChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  painter.setPen(palette().text().color());
  const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  const int numbers_height = inner.height() * 3 / 5;

  std::vector<std::pair<QString, int>> numbers;
  std::vector<QColor> number_colours;
  for (int n = 0; n <= 36; ++n) {
    numbers.emplace_back(QString::number(n), stats_.per_number[n]);
    // Zero is tested first because IsRed only separates red from everything else.
    number_colours.push_back(n == 0 ? kGreen : IsRed(n) ? kRed : kBlack);
  }
  DrawBars(painter, QRect(inner.left(), inner.top(), inner.width(), numbers_height), numbers,
           number_colours);

  const std::vector<std::pair<QString, int>> outside{{tr("Rot"), stats_.red},
                                                     {tr("Schwarz"), stats_.black},
                                                     {QStringLiteral("1-12"), stats_.dozens[0]},
                                                     {QStringLiteral("13-24"), stats_.dozens[1]},
                                                     {QStringLiteral("25-36"), stats_.dozens[2]},
                                                     {tr("K1"), stats_.columns[0]},
                                                     {tr("K2"), stats_.columns[1]},
                                                     {tr("K3"), stats_.columns[2]}};
  // The colours go by position: red and black must stay the first two entries of outside, and
  // resize fills the other six with kOutside.
  std::vector<QColor> outside_colours{kRed, kBlack};
  outside_colours.resize(outside.size(), kOutside);
  const int top = inner.top() + numbers_height + kMargin;
  DrawBars(painter, QRect(inner.left(), top, inner.width(), inner.bottom() - top), outside,
           outside_colours);
}

}  // namespace velmor::runner::gamelog
