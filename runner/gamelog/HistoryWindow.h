#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "runner/gamelog/GameLogLoader.h"
#include "runner/gamelog/GameLogParser.h"
#include "runner/gamelog/NumberStats.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace velmor::runner::gamelog {

class NumberChart;

// The games of the log: the newest first in a table (time, bets, number, hit or miss), and a
// chart of the numbers that came in the chosen range of days. The files are read in the
// background (Reload); a game the runner has just logged is added without reading them again.
class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTableRows = 500;

  HistoryWindow(QString folder, std::function<QDate()> today = &QDate::currentDate,
                QWidget* parent = nullptr);

  // Reads the range's files again; the window shows what it had until they are read.
  void Reload();
  // A game just logged; the runner calls it while the window is open.
  void AddGame(const GameRecord& game);
  bool loading() const { return loading_; }

  QComboBox* Range;
  QLabel* Summary;
  QTableWidget* Games;
  NumberChart* Chart;

 private:
  std::optional<QDate> FirstDay() const;
  void Loaded(int request, const ParsedLog& log);
  void FillRow(int row, const GameRecord& game);
  void ShowCounts();

  std::function<QDate()> today_;
  GameLogLoader loader_;
  int request_ = 0;  // the last Load asked for; older answers are passed over
  bool loading_ = false;
  bool read_again_ = false;     // a game came while reading: the files may or may not have it
  std::optional<QDate> first_;  // the range asked for last
  std::size_t games_ = 0;
  int skipped_ = 0;
  NumberStats stats_;
};

}  // namespace velmor::runner::gamelog
