#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <optional>
#include <vector>

namespace velmor::table {

// The result box and the strip of the last numbers of a table that writes the number. Their
// digits are large (about 34 px) as on the pages they stand for, and nothing is drawn between
// the numbers that could read as a digit.
namespace result_colours {
// White digits on a patch of the number's wheel colour.
inline const QColor kDigits{255, 255, 255};
inline const QColor kRedPatch{190, 20, 30};
inline const QColor kBlackPatch{20, 20, 20};
inline const QColor kGreenPatch{0, 140, 60};
// Before the first spin and while the wheel runs: a grey patch, "???" on it while it runs.
inline const QColor kWaitingPatch{95, 95, 105};
// The strip: the numbers in their wheel colour on a light ground.
inline const QColor kStrip{240, 236, 222};
inline const QColor kRedDigits{200, 0, 20};
inline const QColor kBlackDigits{20, 20, 20};
inline const QColor kGreenDigits{0, 135, 55};
}  // namespace result_colours

// How many numbers the strip holds before it scrolls.
inline constexpr int kStripSlots = 8;

QColor PatchColourOf(int number);
QColor StripDigitColourOf(int number);

// The result box: `number` on its patch, "???" while `running`, an empty grey patch before the
// first result.
void PaintResultBox(QPainter& painter, const QRect& box, std::optional<int> number, bool running);
// The strip: the last kStripSlots of `results` (oldest first), filled from the left, the newest
// at the right of those shown.
void PaintResultStrip(QPainter& painter, const QRect& strip, const std::vector<int>& results);

}  // namespace velmor::table
