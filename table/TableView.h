#pragma once

#include <QTimer>
#include <QWidget>
#include <random>

#include "table/TableGame.h"
#include "table/TableLayout.h"
#include "ui/ErrorGuard.h"

namespace velmor::table {

// The felt: paints the fields, takes the clicks and runs the short spin animation before the
// drawn number lights up. Nothing changes on hover unless the hover highlight is switched on,
// which lights the number field under the pointer as many casino pages do.
class TableView : public QWidget {
  Q_OBJECT

 public:
  TableView(TableGame& game, ErrorReporter& reporter, QWidget* parent = nullptr);

  const TableLayout& layout() const { return layout_; }
  QSize sizeHint() const override { return layout_.size(); }

  // The spin animation's steps of 80 ms; 0 lights the number at once.
  void setAnimationSteps(int steps) { animationSteps_ = steps; }
  // A click on a spot, as the mouse would do it.
  void clickField(int field);
  void setHoverHighlight(bool on);
  // The number field lit because the pointer is on it; -1 for none.
  int hovered() const { return hovered_; }

 signals:
  void stateChanged();
  void bannerClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void onAnimationTick();
  void setHovered(int field);
  QColor fieldColour(int field) const;
  void paintNumber(QPainter& painter, int number) const;
  void paintStake(QPainter& painter, int field) const;
  // Centred bold caption of a button or chip.
  void paintCaption(QPainter& painter, const QRect& r, const QString& caption) const;
  void paintButton(QPainter& painter, int field, const QString& caption) const;
  void paintChip(QPainter& painter, int field, const QString& caption, bool selected) const;

  TableGame& game_;
  ErrorReporter& reporter_;
  TableLayout layout_;
  QTimer animation_;
  int animationSteps_ = 18;
  int animationLeft_ = 0;
  int running_ = -1;  // the field the ball passes during the animation
  bool hoverHighlight_ = false;
  int hovered_ = -1;
  std::minstd_rand ball_{7};
};

}  // namespace velmor::table
