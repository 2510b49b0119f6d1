#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

#include "table/ResultShow.h"

namespace velmor::table {

// Where each of the 48 spots lies in the table view, in the view's own pixels. The probe point
// of a spot is the centre of its rect; digits and chips are drawn away from it, so the reader
// sees only the field's colour there.
class TableLayout {
 public:
  static constexpr int kCell = 40;
  static constexpr int kMargin = 8;

  // Where the number is written: the result box, the strip of the last numbers, in a row of
  // their own below the controls.
  static constexpr int kResultHeight = 56;
  static constexpr int kBoxWidth = 120;
  static constexpr int kStripSlotWidth = 64;

  explicit TableLayout(ResultShow show = ResultShow::kLit);

  QSize size() const { return size_; }
  QRect rect(int field) const { return rects_.at(field); }
  QPoint ProbePoint(int field) const { return rects_.at(field).center(); }
  // The spot under a view pixel; the banner counts as a spot too.
  std::optional<int> FieldAt(QPoint point) const;
  // The result box or strip; empty when the table lights the field.
  QRect ResultRect() const { return result_; }

 private:
  std::array<QRect, 48> rects_;
  QRect result_;
  QSize size_;
};

// Colours of the felt. Idle fields keep at most one channel above 100 and the lit field has
// at least two, which is the rule the reader applies to its probe.
namespace colours {
inline const QColor kFelt{0, 80, 30};
inline const QColor kRed{175, 20, 25};
inline const QColor kBlack{25, 25, 25};
inline const QColor kZero{0, 140, 60};
inline const QColor kOutside{10, 60, 25};
inline const QColor kLit{255, 215, 0};
// The pale green of pages that light the number under the pointer: lit by the reader's rule.
inline const QColor kHover{216, 255, 222};
// The ball running round during a spin: blue only, so it never reads as lit.
inline const QColor kRunning{50, 80, 230};
inline const QColor kLine{90, 90, 90};
inline const QColor kText{235, 235, 235};
inline const QColor kChip{40, 70, 210};
inline const QColor kButton{60, 60, 70};
inline const QColor kBanner{20, 40, 70};
}  // namespace colours

bool IsRedNumber(int number);

}  // namespace velmor::table
