/*
 * Lists logged games with the newest on top, and shows counts and a chart for a chosen range of
 * days. Choosing a range starts a load under a new request number, and the loader's signal brings
 * the answer, which replaces table, chart and counts together. A game that arrives while a load
 * runs is not added; it causes a second load instead. Between loads, games are added one at a time
 * to the statistics the last load left.
 */
#include "runner/gamelog/HistoryWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "runner/gamelog/NumberChart.h"

namespace velmor::runner::gamelog {

namespace {

// The choices of the range box: days back from today, -1 for every file.
constexpr int kRangeDays[] = {0, 6, 29, -1};

QString NumberText(const GameRecord& game) {
  if (!game.number) return QStringLiteral("-");
  if (*game.number == 255) return HistoryWindow::tr("keine");
  return QString::number(*game.number);
}

QString OutcomeText(Outcome outcome) {
  switch (outcome) {
    case Outcome::kHit:
      return HistoryWindow::tr("Treffer");
    case Outcome::kMiss:
      return HistoryWindow::tr("verloren");
    case Outcome::kOpen:
      break;
  }
  return QStringLiteral("-");
}

}  // namespace

HistoryWindow::HistoryWindow(QString folder, std::function<QDate()> today, QWidget* parent)
    : QWidget(parent, Qt::Window), today_(std::move(today)), loader_(std::move(folder)) {
  setWindowTitle(tr("Verlauf"));
  Range = new QComboBox(this);
  Range->addItems({tr("Heute"), tr("7 Tage"), tr("30 Tage"), tr("Alle")});
  Summary = new QLabel(this);
  Games = new QTableWidget(0, 4, this);
  Games->setHorizontalHeaderLabels({tr("Zeit"), tr("Einsätze"), tr("Zahl"), tr("Ergebnis")});
  Games->verticalHeader()->hide();
  Games->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Games->setSelectionBehavior(QAbstractItemView::SelectRows);
  Games->horizontalHeader()->setStretchLastSection(true);
  Games->setColumnWidth(0, 150);
  Games->setColumnWidth(1, 200);
  Games->setColumnWidth(2, 50);
  Chart = new NumberChart(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Zeitraum:"), this));
  top->addWidget(Range);
  top->addWidget(Summary, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Games, 1);
  layout->addWidget(Chart, 1);
  resize(780, 640);

  // Connected only after the box is filled, since adding the first item changes the current index
  // and would start a load early. The first load is the explicit call below, made once the
  // loader's answer has somewhere to go.
  connect(Range, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
  connect(&loader_, &GameLogLoader::Loaded, this,
          [this](int request, const ParsedLog& log) { Loaded(request, log); });
  Reload();
}

// The range includes today: 6 days back from 10 March is 4 March, seven days in all. A box with no
// current item (index -1) counts as its first entry.
std::optional<QDate> HistoryWindow::FirstDay() const {
  const int days = kRangeDays[std::max(0, Range->currentIndex())];
  if (days < 0) return std::nullopt;
  return today_().addDays(-days);
}

void HistoryWindow::Reload() {
  first_ = FirstDay();
  loading_ = true;
  read_again_ = false;
  loader_.Load(++request_, first_);
  Summary->setText(tr("Protokoll wird gelesen ..."));
}

void HistoryWindow::AddGame(const GameRecord& game) {
  if (loading_) {
    read_again_ = true;
    return;
  }
  if (FirstDay() != first_) {  // a new day: the range has moved
    Reload();
    return;
  }
  // A game carries the time of its spin, so one spun just before midnight can arrive when the
  // range already starts with the new day.
  if (first_ && game.time.date() < *first_) return;
  ++games_;
  CountGame(stats_, game);
  Chart->SetStats(stats_);
  Games->insertRow(0);
  FillRow(0, game);
  // Cuts off the bottom row, the oldest game shown. The statistics still count it.
  if (Games->rowCount() > kTableRows) Games->setRowCount(kTableRows);
  ShowCounts();
}

void HistoryWindow::Loaded(int request, const ParsedLog& log) {
  if (request != request_) return;  // the range changed while reading
  loading_ = false;
  games_ = log.games.size();
  skipped_ = log.skipped;
  stats_ = CountNumbers(log.games);
  Chart->SetStats(stats_);
  const int shown = std::min<int>(kTableRows, static_cast<int>(log.games.size()));
  Games->setRowCount(shown);
  // The log is in file order, so rows run backwards through it: of three games, row 0 gets index 2
  // and row 2 gets index 0.
  for (int row = 0; row < shown; ++row) FillRow(row, log.games[log.games.size() - 1 - row]);
  ShowCounts();
  if (read_again_) Reload();
}

void HistoryWindow::FillRow(int row, const GameRecord& game) {
  QStringList bets;
  for (int field : game.bets) bets << QString::number(field);
  const QString cells[] = {game.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           bets.join(QLatin1Char(' ')), NumberText(game),
                           OutcomeText(GameOutcome(game))};
  for (int column = 0; column < 4; ++column) {
    QTableWidgetItem* item = Games->item(row, column);
    // Rows that are new have no items yet; existing ones are reused. The table owns what setItem
    // gives it.
    if (item == nullptr) {
      item = new QTableWidgetItem;
      Games->setItem(row, column, item);
    }
    item->setText(cells[column]);
  }
}

void HistoryWindow::ShowCounts() {
  // The second figure can be smaller than the first, because stats_ counts only games with a
  // number from 0 to 36.
  QString summary = tr("%1 Spiele, %2 mit Zahl").arg(games_).arg(stats_.games);
  if (skipped_ > 0) summary += tr("; %1 beschädigte Zeilen übersprungen").arg(skipped_);
  Summary->setText(summary);
}

}  // namespace velmor::runner::gamelog
