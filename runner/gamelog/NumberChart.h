#pragma once

#include <QWidget>

#include "runner/gamelog/NumberStats.h"

namespace velmor::runner::gamelog {

// Bars of how often each number 0 .. 36 came, in the colours of the table, and below them the
// outside chances: red, black, the dozens and the columns.
class NumberChart : public QWidget {
  Q_OBJECT

 public:
  explicit NumberChart(QWidget* parent = nullptr);
  void SetStats(const NumberStats& stats);
  const NumberStats& stats() const { return stats_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NumberStats stats_;
};

}  // namespace velmor::runner::gamelog
