/*
 * Averages a box's pixels over a coarse grid, so that two captures can be compared and one can
 * travel as text. Of builds the grid, DiffersFrom compares two of them cell by cell, and ToText
 * writes sizes, grid and cells as hex that FromText turns back. FromText accepts only the grid
 * that Of would make for the stated size, so both ends of a hand-off need the same cell size and
 * limits.
 */
#include "reader/text/BoxFingerprint.h"

#include <algorithm>
#include <cstdlib>

namespace velmor::text {
namespace {

// Cells of about this many pixels a side: fine enough that a 12 px digit changed for another
// moves a cell's mean, coarse enough that a pixel of anti-aliasing does not.
constexpr int kCellPixels = 3;
// With 64 by 20 cells the text has at most 12 + 1280 * 6 = 7692 characters; a larger box gets
// larger cells, not more.
constexpr int kMaxColumns = 64;
constexpr int kMaxRows = 20;
// How far one channel of one cell may move before the box counts as changed.
constexpr int kChangeThreshold = 20;
// Width and height go into the text as four hex digits each, the grid as two each.
constexpr int kMaxSide = 0xffff;

// Rounds up: 100 pixels give 102 / 3 = 34 cells, while 300 give 100, cut to 64 for columns. There
// are never more cells than pixels, so no cell in Of is empty.
int CellsAlong(int pixels, int max_cells) {
  return std::clamp((pixels + kCellPixels - 1) / kCellPixels, 1, max_cells);
}

// Highest digit first, with leading zeros: 300 in four digits is 012c. Higher bits would be lost,
// which is why Of cuts the sides to kMaxSide.
void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) out += kDigits[(value >> (4 * i)) & 0xf];
}

// Moves at past the digits it reads; too short a text leaves it where it was. Capital letters are
// refused, as AppendHex writes none.
std::optional<unsigned> ParseHex(std::string_view text, std::size_t& at, int digits) {
  if (text.size() - at < static_cast<std::size_t>(digits)) return std::nullopt;
  unsigned value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[at++];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

BoxFingerprint BoxFingerprint::Of(const platform::ScreenImage& box) {
  BoxFingerprint print;
  // A box without pixels, or with fewer than three bytes for each, gives a fingerprint with no
  // cells. FromText refuses the text of such a one, since its width is 0.
  if (box.width <= 0 || box.height <= 0 ||
      box.rgb.size() < static_cast<std::size_t>(box.width) * box.height * 3) {
    return print;
  }
  print.width = std::min(box.width, kMaxSide);
  print.height = std::min(box.height, kMaxSide);
  print.columns = CellsAlong(print.width, kMaxColumns);
  print.rows = CellsAlong(print.height, kMaxRows);
  print.cells.resize(static_cast<std::size_t>(print.columns) * print.rows * 3);
  for (int row = 0; row < print.rows; ++row) {
    // Neighbouring cells share their edge, so no pixel is skipped or counted twice: 10 pixels in 4
    // cells start at 0, 2, 5 and 7.
    const int y0 = row * print.height / print.rows;
    const int y1 = (row + 1) * print.height / print.rows;
    for (int column = 0; column < print.columns; ++column) {
      const int x0 = column * print.width / print.columns;
      const int x1 = (column + 1) * print.width / print.columns;
      unsigned long sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        // The step from row to row is the box's own width, even where print.width was cut.
        const std::uint8_t* pixel = &box.rgb[(static_cast<std::size_t>(y) * box.width + x0) * 3];
        for (int x = x0; x < x1; ++x, pixel += 3) {
          for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
        }
      }
      const unsigned long count = static_cast<unsigned long>(y1 - y0) * (x1 - x0);
      std::uint8_t* cell =
          &print.cells[(static_cast<std::size_t>(row) * print.columns + column) * 3];
      // Half the count is added to round to the nearest: a sum of 1148 over 9 pixels gives 1152 /
      // 9 = 128, not 127.
      for (int c = 0; c < 3; ++c) cell[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return print;
}

bool BoxFingerprint::DiffersFrom(const BoxFingerprint& other) const {
  // Grids of different shape have no matching cells, so they count as changed; this also keeps the
  // index below in range.
  if (width != other.width || height != other.height || columns != other.columns ||
      rows != other.rows || cells.size() != other.cells.size()) {
    return true;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // One channel of one cell is enough. A move of exactly 20 is still no change: 100 to 120
    // passes, 100 to 121 does not.
    if (std::abs(int{cells[i]} - int{other.cells[i]}) > kChangeThreshold) return true;
  }
  return false;
}

std::string BoxFingerprint::ToText() const {
  std::string out;
  out.reserve(12 + cells.size() * 2);
  AppendHex(out, static_cast<unsigned>(width), 4);
  AppendHex(out, static_cast<unsigned>(height), 4);
  AppendHex(out, static_cast<unsigned>(columns), 2);
  AppendHex(out, static_cast<unsigned>(rows), 2);
  for (std::uint8_t value : cells) AppendHex(out, value, 2);
  return out;
}

std::optional<BoxFingerprint> BoxFingerprint::FromText(std::string_view text) {
  std::size_t at = 0;
  // The order and digit counts mirror ToText. A failed field does not stop the next ones; the four
  // are judged together.
  const auto width = ParseHex(text, at, 4);
  const auto height = ParseHex(text, at, 4);
  const auto columns = ParseHex(text, at, 2);
  const auto rows = ParseHex(text, at, 2);
  if (!width || !height || !columns || !rows) return std::nullopt;
  BoxFingerprint print;
  print.width = static_cast<int>(*width);
  print.height = static_cast<int>(*height);
  print.columns = static_cast<int>(*columns);
  print.rows = static_cast<int>(*rows);
  // Only a grid that Of could have made for that size.
  if (print.width == 0 || print.height == 0 ||
      print.columns != CellsAlong(print.width, kMaxColumns) ||
      print.rows != CellsAlong(print.height, kMaxRows)) {
    return std::nullopt;
  }
  const std::size_t count = static_cast<std::size_t>(print.columns) * print.rows * 3;
  // The length must fit exactly, so that a cut-off text or one with characters left over is
  // refused before cells are allocated.
  if (text.size() - at != count * 2) return std::nullopt;
  print.cells.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto value = ParseHex(text, at, 2);
    if (!value) return std::nullopt;
    print.cells[i] = static_cast<std::uint8_t>(*value);
  }
  return print;
}

}  // namespace velmor::text
