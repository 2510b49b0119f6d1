#pragma once

#include <QTimer>
#include <QWidget>
#include <random>

#include "table/ResultShow.h"
#include "table/TableGame.h"
#include "table/TableLayout.h"
#include "ui/ErrorGuard.h"

namespace velmor::table {

// The felt: paints the fields, takes the clicks and runs the short spin animation before the
// drawn number lights up (or is written in the result box or strip). Nothing changes on hover
// unless the hover highlight is switched on, which lights the number field under the pointer as
// many casino pages do.
class TableView : public QWidget {
  Q_OBJECT

 public:
  TableView(TableGame& game, ErrorReporter& reporter, QWidget* parent = nullptr);

  const TableLayout& layout() const { return layout_; }
  QSize sizeHint() const override { return layout_.size(); }

  // The spin animation's steps of 80 ms; 0 lights the number at once.
  void SetAnimationSteps(int steps) { animation_steps_ = steps; }
  // A click on a spot, as the mouse would do it.
  void ClickField(int field);
  void SetHoverHighlight(bool on);
  // Lights the winning field, or writes the number in a result box or strip (and lights
  // nothing). The view takes the size of its new layout.
  void SetResultShow(ResultShow show);
  ResultShow resultShow() const { return result_show_; }
  // The number field lit because the pointer is on it; -1 for none.
  int hovered() const { return hovered_; }

 signals:
  void StateChanged();
  void BannerClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void OnAnimationTick();
  void SetHovered(int field);
  // The winning field is lit only when the table shows its results that way.
  bool Lit(int field) const;
  QColor FieldColour(int field) const;
  void PaintNumber(QPainter& painter, int number) const;
  void PaintStake(QPainter& painter, int field) const;
  // Centred bold caption of a button or chip.
  void PaintCaption(QPainter& painter, const QRect& r, const QString& caption) const;
  void PaintButton(QPainter& painter, int field, const QString& caption) const;
  void PaintChip(QPainter& painter, int field, const QString& caption, bool selected) const;

  TableGame& game_;
  ErrorReporter& reporter_;
  TableLayout layout_;
  QTimer animation_;
  int animation_steps_ = 18;
  int animation_left_ = 0;
  int running_ = -1;  // the field the ball passes during the animation
  ResultShow result_show_ = ResultShow::kLit;
  bool hover_highlight_ = false;
  int hovered_ = -1;
  std::minstd_rand ball_{7};
};

}  // namespace velmor::table
