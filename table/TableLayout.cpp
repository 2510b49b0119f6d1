/*
 * Computes the rectangles of all 48 spots once, from the cell size and margin, top to bottom:
 * banner, number grid with zero and columns, dozens, controls, then the optional result row. Each
 * band starts from the end of the one above, so the view's size follows from the same sums.
 * Painting, clicks and probe points can all use these rectangles.
 */
#include "table/TableLayout.h"

#include "shared/FieldTable.h"
#include "shared/WheelColour.h"
#include "table/ResultDisplay.h"

namespace velmor::table {

namespace {
constexpr int kColumns = 12;
constexpr int kRows = 3;
}  // namespace

TableLayout::TableLayout(ResultShow show) {
  const int c = kCell;
  const int left = kMargin;
  const int bannerTop = kMargin;
  const int gridTop = bannerTop + c + kMargin;
  const int numbersLeft = left + c;
  const int columnsLeft = numbersLeft + kColumns * c;
  const int width = columnsLeft + c + kMargin;

  rects_[kBannerField] = QRect(left, bannerTop, width - 2 * kMargin, c);
  rects_[0] = QRect(left, gridTop, c, kRows * c);
  for (int number = 1; number <= 36; ++number) {
    const int column = (number - 1) / 3;
    // 17 gives column 5 and row 2 - 16 % 3 = 1, the middle row, so its cell starts at x 248, y 96.
    const int row = 2 - (number - 1) % 3;  // 3, 6 .. on top; 1, 4 .. at the bottom
    rects_[number] = QRect(numbersLeft + column * c, gridTop + row * c, c, c);
  }
  // "2 to 1" beside each row: column three (3 .. 36) for the top row, column one at the bottom.
  for (int row = 0; row < kRows; ++row) {
    // Counts up from kColumnThreeField, so the column fields must be numbered three, two, one
    // without a gap.
    rects_[kColumnThreeField + row] = QRect(columnsLeft, gridTop + row * c, c, c);
  }
  const int dozensTop = gridTop + kRows * c;
  for (int dozen = 0; dozen < kDozenCount; ++dozen) {
    rects_[kFirstDozenField + dozen] = QRect(numbersLeft + dozen * 4 * c, dozensTop, 4 * c, c);
  }
  const int controlsTop = dozensTop + c + kMargin;
  rects_[kChipOneField] = QRect(numbersLeft, controlsTop, c, c);
  rects_[kChipHalfField] = QRect(numbersLeft + c + kMargin, controlsTop, c, c);
  rects_[kClearField] = QRect(numbersLeft + 5 * c, controlsTop, 2 * c, c);
  rects_[kSpinField] = QRect(numbersLeft + 8 * c, controlsTop, 4 * c, c);
  int bottom = controlsTop + c + kMargin;
  // The extra row goes below everything else, so the 48 spots lie at the same place in every
  // display mode.
  if (show != ResultShow::kLit) {
    const int resultWidth = show == ResultShow::kBox ? kBoxWidth : kStripSlots * kStripSlotWidth;
    result_ = QRect(numbersLeft, bottom, resultWidth, kResultHeight);
    bottom += kResultHeight + kMargin;
  }
  size_ = QSize(width, bottom);
}

// The rectangles do not overlap, so the first hit is the only one; margins and the result row give
// none.
std::optional<int> TableLayout::FieldAt(QPoint point) const {
  for (int field = 0; field < static_cast<int>(rects_.size()); ++field) {
    if (rects_[field].contains(point)) return field;
  }
  return std::nullopt;
}

bool IsRedNumber(int number) {
  // The range test comes first because WheelColourOf shifts by the number; fields past 36 are
  // simply not red.
  return number >= 0 && number < kNumberFieldCount && WheelColourOf(number) == WheelColour::kRed;
}

}  // namespace velmor::table
