#include "runner/simulation/BankChart.h"

#include <QPainter>
#include <algorithm>
#include <optional>

namespace velmor::runner::simulation {

namespace {

constexpr int kMargin = 6;
const QColor kLine(60, 90, 170);
const QColor kLowest(200, 30, 30);
const QColor kBar(0, 140, 60);

}  // namespace

BankChart::BankChart(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 160);
}

void BankChart::SetBanks(std::int64_t start, std::vector<std::int64_t> banks) {
  start_ = start;
  banks_ = std::move(banks);
  update();
}

void BankChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const int text = painter.fontMetrics().height();
  const QRect area = rect().adjusted(kMargin, kMargin + text, -kMargin, -kMargin - text);
  if (banks_.empty() || area.width() < 2 || area.height() < 2) {
    painter.drawText(rect(), Qt::AlignCenter, tr("Noch keine Simulation"));
    return;
  }
  const auto [low_it, high_it] = std::minmax_element(banks_.begin(), banks_.end());
  const std::int64_t low = std::min(*low_it, start_);
  const std::int64_t high = std::max(*high_it, start_);
  const double span = static_cast<double>(std::max<std::int64_t>(high - low, 1));
  auto y_of = [&](std::int64_t bank) {
    return area.bottom() -
           static_cast<int>((static_cast<double>(bank - low) / span) * area.height());
  };
  const std::size_t count = banks_.size();
  auto x_of = [&](std::size_t game) {
    return area.left() + static_cast<int>(static_cast<double>(game) * area.width() /
                                          static_cast<double>(std::max<std::size_t>(count, 1)));
  };
  painter.setPen(QPen(palette().text().color(), 1, Qt::DashLine));
  painter.drawLine(area.left(), y_of(start_), area.right(), y_of(start_));
  painter.setPen(kLine);
  // One vertical stroke per pixel column, from the lowest to the highest bank it covers, joined
  // to the column before.
  std::size_t game = 0;
  std::optional<QPoint> last;
  for (int x = area.left(); x <= area.right() && game < count; ++x) {
    const std::int64_t first = banks_[game];
    std::int64_t column_low = first;
    std::int64_t column_high = first;
    std::int64_t final_bank = first;
    while (game < count && x_of(game) <= x) {
      column_low = std::min(column_low, banks_[game]);
      column_high = std::max(column_high, banks_[game]);
      final_bank = banks_[game];
      ++game;
    }
    if (last) painter.drawLine(*last, QPoint(x, y_of(first)));
    painter.drawLine(x, y_of(column_low), x, y_of(column_high));
    last = QPoint(x, y_of(final_bank));
  }
  const std::size_t lowest = static_cast<std::size_t>(low_it - banks_.begin());
  const QPoint mark(x_of(lowest), y_of(*low_it));
  painter.setBrush(kLowest);
  painter.setPen(kLowest);
  painter.drawEllipse(mark, 4, 4);
  painter.drawText(
      QRect(area.left(), area.bottom() + 2, area.width(), text), Qt::AlignLeft,
      tr("Tiefster Stand %1 nach Spiel %2").arg(*low_it).arg(static_cast<qulonglong>(lowest + 1)));
  painter.setPen(palette().text().color());
  painter.drawText(
      QRect(area.left(), kMargin, area.width(), text), Qt::AlignLeft,
      tr("Bank: %1 bis %2, %3 Spiele").arg(low).arg(high).arg(static_cast<qulonglong>(count)));
}

FinalBankHistogram::FinalBankHistogram(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 140);
}

void FinalBankHistogram::SetBanks(std::vector<std::int64_t> finals) {
  finals_ = std::move(finals);
  update();
}

void FinalBankHistogram::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const int text = painter.fontMetrics().height();
  const QRect area = rect().adjusted(kMargin, kMargin + text, -kMargin, -kMargin - text);
  if (finals_.empty() || area.width() < kBins) return;
  const auto [low_it, high_it] = std::minmax_element(finals_.begin(), finals_.end());
  const std::int64_t low = *low_it;
  const std::int64_t width = std::max<std::int64_t>((*high_it - low) / kBins + 1, 1);
  std::vector<int> bins(kBins, 0);
  for (std::int64_t bank : finals_)
    ++bins[static_cast<std::size_t>(std::min<std::int64_t>((bank - low) / width, kBins - 1))];
  const int most = std::max(1, *std::max_element(bins.begin(), bins.end()));
  const int slot = area.width() / kBins;
  for (int i = 0; i < kBins; ++i) {
    const int height = bins[static_cast<std::size_t>(i)] * area.height() / most;
    painter.fillRect(area.left() + i * slot + 1, area.bottom() - height, slot - 2, height, kBar);
  }
  painter.setPen(palette().text().color());
  painter.drawText(QRect(area.left(), kMargin, area.width(), text), Qt::AlignLeft,
                   tr("Endstand über %1 Sitzungen").arg(finals_.size()));
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), text), Qt::AlignLeft,
                   QString::number(low));
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), text), Qt::AlignRight,
                   QString::number(low + width * kBins - 1));
}

}  // namespace velmor::runner::simulation
