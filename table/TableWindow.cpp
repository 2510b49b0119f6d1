/*
 * Joins the game, its view and a status line in one window, and records where the view's spots lie
 * on the screen. Game changes reach the status text through the view's StateChanged signal.
 * Calibration converts layout positions to physical pixels and writes them to the store together
 * with the way results are shown. The stored positions hold only for the window's place and scale
 * at that moment, so moving it calls for another calibration.
 */
#include "table/TableWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shared/ReaderContract.h"

namespace velmor::table {

namespace {

std::uint16_t ScreenCoordinate(double value) {
  // Clamped before the cast, because a negative value would wrap: -5 would become 65531.
  return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

}  // namespace

// Members are initialised in the order the class declares them: log_ must come before game_, since
// the parameter is already moved from, and game_ before the view that refers to it.
TableWindow::TableWindow(std::uint32_t seed, Cents bank, TableGame::LogSink log,
                         SettingsStore& store, ErrorReporter& reporter)
    : log_(std::move(log)),
      game_(seed, bank, log_),
      store_(store),
      reporter_(reporter),
      view_(new TableView(game_, reporter_, this)),
      status_(new QLabel(this)),
      calibrate_(new QPushButton(QStringLiteral("&Calibrate"), this)) {
  setWindowTitle(QStringLiteral("Velmor practice table"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(calibrate_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 6);
  column->addWidget(view_);
  column->addLayout(bottom);
  bottom->setContentsMargins(8, 0, 8, 0);
  // Makes the window follow the view's fixed size when SetResultShow changes it later.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(view_, &TableView::StateChanged, this, [this] { UpdateStatus(); });
  connect(view_, &TableView::BannerClicked, this, [this] {
    if (log_banner_ && log_) log_("banner");
  });
  connect(calibrate_, &QPushButton::clicked, this,
          [this] { Guarded(reporter_, [this] { Calibrate(); }); });
  // No StateChanged has been emitted yet, so the first text is set by hand.
  UpdateStatus();
}

void TableWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && log_focus_ && log_)
    log_(isActiveWindow() ? "active" : "inactive");
  QWidget::changeEvent(event);
}

FieldTable TableWindow::ScreenPoints() const {
  const double ratio = view_->devicePixelRatioF();
  FieldTable points;
  for (int field = 0; field < kFieldCount; ++field) {
    const QPoint global = view_->mapToGlobal(view_->layout().ProbePoint(field));
    // Qt's global positions are in logical pixels; at a ratio of 1.5, x = 101 becomes 151.5 and is
    // stored as 152.
    points[field] = {ScreenCoordinate(global.x() * ratio), ScreenCoordinate(global.y() * ratio)};
  }
  return points;
}

ResultBox TableWindow::ScreenResultBox() const {
  const QRect local = view_->layout().ResultRect();
  if (local.isEmpty()) return {};
  const double ratio = view_->devicePixelRatioF();
  const QPoint topLeft = view_->mapToGlobal(local.topLeft());
  const int left = ScreenCoordinate(topLeft.x() * ratio);
  const int top = ScreenCoordinate(topLeft.y() * ratio);
  // The far edge is rounded as the near one, so that the box ends where the patch ends.
  const int right = ScreenCoordinate((topLeft.x() + local.width()) * ratio);
  const int bottom = ScreenCoordinate((topLeft.y() + local.height()) * ratio);
  // At a ratio of 1.5, a box at x = 101 and 51 wide runs from 152 to 228, so its width is 76;
  // scaling the width alone would give 77.
  return {left, top, right - left, bottom - top};
}

void TableWindow::Calibrate() {
  const FieldTable points = ScreenPoints();
  StoreFieldTable(store_, points);
  const ResultBox box = ScreenResultBox();
  const bool writes = view_->resultShow() != ResultShow::kLit;
  // Written in the lit case too, so that a text mode stored earlier does not remain in force.
  StoreReadingMode(store_, writes);
  if (writes) {
    StoreResultBox(store_, box);
    // The strip fills from the left: its newest number is at the right end.
    store_.WriteSetting(reader_contract::kNewestEnd, "right");
  }
  // Reached only when no store write has thrown, so a "calibrated" line means that all of them
  // returned.
  if (!log_) return;
  std::string line = "calibrated field0=" + std::to_string(points[0].x) + "," +
                     std::to_string(points[0].y) + " spin=" + std::to_string(points[kSpinField].x) +
                     "," + std::to_string(points[kSpinField].y);
  if (writes) {
    line += " box=" + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
            std::to_string(box.width) + "," + std::to_string(box.height);
  }
  log_(line);
}

void TableWindow::UpdateStatus() {
  QString chip = QStringLiteral("none");
  if (game_.chip() == Chip::kOne) chip = QStringLiteral("1");
  if (game_.chip() == Chip::kHalf) chip = QStringLiteral("0,5");
  // A drawn 0 counts as a number and shows as "0"; the dash stands for no number.
  QString last = game_.lit() ? QString::number(*game_.lit()) : QStringLiteral("-");
  // The three-string arg fills %1 to %3 in one pass, which leaves %4 for the spin count.
  status_->setText(QStringLiteral("Bank %1    Chip %2    Last number %3    Spins %4")
                       .arg(QString::fromStdString(FormatMoney(game_.bank())), chip, last)
                       .arg(game_.spins()));
}

}  // namespace velmor::table
