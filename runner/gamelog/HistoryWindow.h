#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "runner/gamelog/GameLogParser.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace velmor::runner::gamelog {

class NumberChart;

// The games of the log: the newest first in a table (time, bets, number, hit or miss), and a
// chart of the numbers that came in the chosen range of days. Reload() brings it up to date;
// the runner calls it after every game it logs while the window is open.
class HistoryWindow : public QWidget {
 public:
  static constexpr int kTableRows = 500;

  HistoryWindow(QString folder, std::function<QDate()> today = &QDate::currentDate,
                QWidget* parent = nullptr);

  void Reload();

  QComboBox* Range;
  QLabel* Summary;
  QTableWidget* Games;
  NumberChart* Chart;

 private:
  std::optional<QDate> FirstDay() const;

  QString folder_;
  std::function<QDate()> today_;
};

}  // namespace velmor::runner::gamelog
