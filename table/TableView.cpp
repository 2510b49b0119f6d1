/*
 * Turns mouse presses into game actions and paints the felt afresh from the game's state. A press
 * goes through the layout to ClickField, which calls the game, asks for a repaint and emits
 * StateChanged so that outside displays can follow. A spin may stretch over several timer ticks:
 * the game is told to start at the click and to finish at the last tick. The hovered and running
 * fields live here and affect colours only. Mouse presses and ticks run inside Guarded with the
 * shared reporter.
 */
#include "table/TableView.h"

#include <QMouseEvent>
#include <QPainter>

#include "shared/FieldTable.h"
#include "table/ResultDisplay.h"

namespace velmor::table {

namespace {
constexpr int kAnimationIntervalMs = 80;
}

TableView::TableView(TableGame& game, ErrorReporter& reporter, QWidget* parent)
    : QWidget(parent), game_(game), reporter_(reporter) {
  setFixedSize(layout_.size());
  animation_.setInterval(kAnimationIntervalMs);
  connect(&animation_, &QTimer::timeout, this,
          [this] { Guarded(reporter_, [this] { OnAnimationTick(); }); });
}

void TableView::ClickField(int field) {
  if (field == kChipOneField) {
    game_.SelectChip(Chip::kOne);
  } else if (field == kChipHalfField) {
    game_.SelectChip(Chip::kHalf);
  } else if (field == kClearField) {
    game_.ClearBets();
  } else if (field == kSpinField) {
    // A refused spin leaves before the countdown is touched, so it neither restarts a running
    // animation nor emits StateChanged.
    if (!game_.StartSpin()) return;
    animation_left_ = animation_steps_;
    if (animation_left_ > 0) {
      animation_.start();
    } else {
      // With no steps the spin starts and finishes within this click, and the one StateChanged
      // below covers both.
      game_.FinishSpin();
    }
  } else if (field <= kLastBetTarget) {
    // The chip, clear and spin fields are matched above, so what arrives here is a bet target; for
    // example 17 becomes PlaceBet(17).
    game_.PlaceBet(field);
  } else {
    emit BannerClicked();  // nothing on the table changes
    return;
  }
  update();
  emit StateChanged();
}

void TableView::mousePressEvent(QMouseEvent* event) {
  Guarded(reporter_, [&] {
    if (event->button() != Qt::LeftButton) return;
    // A press on a spot that belongs to no field gives an empty result and is ignored.
    if (const auto field = layout_.FieldAt(event->position().toPoint())) ClickField(*field);
  });
}

void TableView::SetHoverHighlight(bool on) {
  hover_highlight_ = on;
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(on);
  // Clears a highlight still showing, which would otherwise stay until the pointer left the view.
  if (!on) SetHovered(-1);
}

void TableView::SetResultShow(ResultShow show) {
  result_show_ = show;
  layout_ = TableLayout(show);
  setFixedSize(layout_.size());
  // Asked for explicitly, because a new layout of the same size would cause no resize and so no
  // repaint.
  update();
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
  // Dragging with a button held brings move events even with tracking off, so the switch is tested
  // here too.
  if (!hover_highlight_) return;
  const auto field = layout_.FieldAt(event->position().toPoint());
  SetHovered(field && *field < kNumberFieldCount ? *field : -1);
}

void TableView::leaveEvent(QEvent*) {
  SetHovered(-1);
}

void TableView::SetHovered(int field) {
  // Moves within one field end here, which spares a full repaint for each of them.
  if (field == hovered_) return;
  hovered_ = field;
  update();
}

// With 18 steps, ticks 1 to 17 move the running field and tick 18 finishes the spin, after about
// 18 * 80 = 1440 ms.
void TableView::OnAnimationTick() {
  if (--animation_left_ > 0) {
    // Decoration only: this number is never handed to the game, so it has no bearing on the
    // result.
    running_ = static_cast<int>(ball_() % kNumberFieldCount);
  } else {
    // Stopped before the game is called: should FinishSpin throw, the timer would otherwise call
    // it again at every tick.
    animation_.stop();
    running_ = -1;
    game_.FinishSpin();
    emit StateChanged();
  }
  update();
}

bool TableView::Lit(int field) const {
  // While lit() is empty it equals no field, not even 0.
  return result_show_ == ResultShow::kLit && game_.lit() == field;
}

QColor TableView::FieldColour(int field) const {
  // The order decides which colour wins: the result over the running ball, that over the pointer,
  // and the field's own colour last.
  if (Lit(field)) return colours::kLit;
  if (running_ == field) return colours::kRunning;
  if (hovered_ == field) return colours::kHover;
  if (field == 0) return colours::kZero;
  if (field < kNumberFieldCount) return IsRedNumber(field) ? colours::kRed : colours::kBlack;
  return colours::kOutside;
}

void TableView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colours::kFelt);

  const QRect banner = layout_.rect(kBannerField);
  painter.fillRect(banner, colours::kBanner);
  QFont font = painter.font();
  font.setPixelSize(14);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(colours::kText);
  painter.drawText(banner.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Velmor practice table"));

  for (int field = 0; field <= kLastBetTarget; ++field) {
    const QRect r = layout_.rect(field);
    painter.fillRect(r, FieldColour(field));
    painter.setPen(colours::kLine);
    // A one-pixel outline covers one pixel more than its rectangle each way, so a field 40 wide is
    // outlined as 39 to stay inside its own area.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    PaintNumber(painter, field);
    PaintStake(painter, field);
  }

  PaintChip(painter, kChipOneField, QStringLiteral("1"), game_.chip() == Chip::kOne);
  PaintChip(painter, kChipHalfField, QStringLiteral("0,5"), game_.chip() == Chip::kHalf);
  PaintButton(painter, kClearField, QStringLiteral("Clear"));
  PaintButton(painter, kSpinField,
              game_.spinning() ? QStringLiteral("...") : QStringLiteral("Spin"));
  if (result_show_ == ResultShow::kBox) {
    PaintResultBox(painter, layout_.ResultRect(), game_.lit(), game_.spinning());
  } else if (result_show_ == ResultShow::kStrip) {
    PaintResultStrip(painter, layout_.ResultRect(), game_.results());
  }
}

// Captions sit in the top-left corner of a field, clear of its centre.
void TableView::PaintNumber(QPainter& painter, int field) const {
  QString caption;
  if (field < kNumberFieldCount) {
    caption = QString::number(field);
  } else if (field < kFirstDozenField) {
    caption = QStringLiteral("2:1");
  } else {
    const int dozen = field - kFirstDozenField;
    // The second dozen has index 1, which gives 1 * 12 + 1 = 13 and 1 * 12 + 12 = 24, so "13 -
    // 24".
    caption = QStringLiteral("%1 - %2").arg(dozen * 12 + 1).arg(dozen * 12 + 12);
  }
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  const bool pale = Lit(field) || hovered_ == field;
  painter.setPen(pale ? QColor(Qt::black) : colours::kText);
  painter.drawText(layout_.rect(field).adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
}

// A stake shows as a chip in the bottom-right corner with its amount beside it.
void TableView::PaintStake(QPainter& painter, int field) const {
  const Cents stake = game_.stake(field);
  if (stake == 0) return;
  const QRect r = layout_.rect(field);
  // In a field spanning x 0 to 39 the chip covers 27 to 36, and the amount is right-aligned in 2
  // to 25, just clear of it.
  const QRect chip(r.right() - 12, r.bottom() - 12, 10, 10);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colours::kChip);
  painter.drawEllipse(chip);
  // The painter is shared: with the brush left on, the next field's drawRect would fill that field
  // with the chip colour.
  painter.setBrush(Qt::NoBrush);
  QFont font = painter.font();
  font.setPixelSize(9);
  font.setBold(false);
  painter.setFont(font);
  painter.setPen(colours::kText);
  painter.drawText(QRect(r.left() + 2, r.bottom() - 12, chip.left() - r.left() - 3, 12),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(FormatMoney(stake)));
}

void TableView::PaintCaption(QPainter& painter, const QRect& r, const QString& caption) const {
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(colours::kText);
  painter.drawText(r, Qt::AlignCenter, caption);
}

void TableView::PaintButton(QPainter& painter, int field, const QString& caption) const {
  const QRect r = layout_.rect(field);
  painter.fillRect(r, colours::kButton);
  painter.setPen(colours::kLine);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  PaintCaption(painter, r, caption);
}

void TableView::PaintChip(QPainter& painter, int field, const QString& caption,
                          bool selected) const {
  // The inset leaves room for the 3-pixel ring of a selected chip, which reaches 1.5 pixels beyond
  // the ellipse.
  const QRect r = layout_.rect(field).adjusted(2, 2, -2, -2);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(selected ? QPen(colours::kText, 3) : QPen(colours::kLine, 1));
  painter.setBrush(colours::kChip);
  painter.drawEllipse(r);
  painter.setBrush(Qt::NoBrush);
  // Switched off again so that the straight button outlines painted afterwards stay sharp.
  painter.setRenderHint(QPainter::Antialiasing, false);
  PaintCaption(painter, r, caption);
}

}  // namespace velmor::table
