/*
 * Tests FillNumberGrid, which works out the points of all 36 numbers from four corner points, both
 * where it must succeed and where it must refuse. For success, a layout function gives each
 * number's true place: CornersOf passes only the corners to the fill, and the same function then
 * judges all 36 results. For refusal, Corners builds the table by hand, and the German refusal
 * text must contain the parts listed with the case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "setup/GridFill.h"

namespace velmor::setup {
namespace {

// Where number n lies on a table: column (n - 1) / 3 runs from 1 to 34, the row (n - 1) % 3
// from 1 to 3.
using Layout = std::function<std::pair<double, double>(int column, int row)>;

// Rounds to whole pixels, so a corner can be up to half a pixel off a fractional layout on each
// axis. Corner 36 gives column 35 / 3 = 11 and row 35 % 3 = 2; in the scaled layout that is
// (702.8, 636), stored as (703, 636).
FieldTable CornersOf(const Layout& layout) {
  FieldTable fields{};
  for (int corner : kGridCorners) {
    const auto [x, y] = layout((corner - 1) / 3, (corner - 1) % 3);
    fields[corner] = {static_cast<std::int32_t>(std::lround(x)),
                      static_cast<std::int32_t>(std::lround(y))};
  }
  return fields;
}

struct FillCase {
  const char* name;
  Layout layout;
};

class GridFillCases : public testing::TestWithParam<FillCase> {};

TEST_P(GridFillCases, EveryNumberLandsWithinAPixelOfItsPlace) {
  const FillCase& c = GetParam();
  const GridFill fill = FillNumberGrid(CornersOf(c.layout));
  // Ends the test on a refusal, so that the loop does not add a failure for each number.
  ASSERT_TRUE(fill.ok()) << fill.refusal;
  for (int number = 1; number <= 36; ++number) {
    const auto [x, y] = c.layout((number - 1) / 3, (number - 1) % 3);
    EXPECT_LE(std::fabs(fill.numbers[number].x - x), 1.0) << "number " << number;
    EXPECT_LE(std::fabs(fill.numbers[number].y - y), 1.0) << "number " << number;
  }
}

constexpr double kPi = 3.14159265358979323846;

// Turns the grid about number 1, which stays at (600, 500). As y grows down the screen, a positive
// angle lowers the later columns: at 3 degrees and cell 40, number 34 has u = 440 and v = 0 and
// lies near (1039.4, 523.0).
Layout Rotated(double degrees, double cell) {
  const double a = degrees * kPi / 180;
  return [a, cell](int column, int row) {
    const double u = column * cell;
    const double v = -row * cell;  // rows go up the screen
    return std::pair{600 + u * std::cos(a) - v * std::sin(a),
                     500 + u * std::sin(a) + v * std::cos(a)};
  };
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GridFillCases,
    testing::Values(
        // The practice table: columns to the right, 3 above 1.
        FillCase{"straight",
                 [](int column, int row) {
                   return std::pair{68.0 + 40 * column, 188.0 - 40 * row};
                 }},
        // A page zoomed to 137 % across and 80 % down.
        FillCase{"scaled",
                 [](int column, int row) {
                   return std::pair{100 + 54.8 * column, 700 - 32.0 * row};
                 }},
        // The numbers upright, as on the setup window's buttons: 1 2 3 in the first line.
        FillCase{"upright",
                 [](int column, int row) {
                   // The axes trade places: number 3 lies at (132, 52), number 4 at (36, 84).
                   return std::pair{36.0 + 48 * row, 52.0 + 32 * column};
                 }},
        FillCase{"rotated3", Rotated(3, 40)}, FillCase{"rotatedMinus5", Rotated(-5, 37)},
        // Near the screen's top-left corner, small fields.
        FillCase{"small",
                 [](int column, int row) {
                   return std::pair{5 + 11.0 * column, 30 - 11.0 * row};
                 }}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

FieldTable Corners(FieldPoint p1, FieldPoint p3, FieldPoint p34, FieldPoint p36) {
  FieldTable fields{};
  fields[1] = p1;
  fields[3] = p3;
  fields[34] = p34;
  fields[36] = p36;
  return fields;
}

// Where two corners coincide, the one expected to be named is the one away from its place. Corners
// 1, 3 and 34 put 36 at (68 + 508 - 68, 108 + 188 - 188) = (508, 108), so 36 is at fault when both
// are at (508, 188).
TEST(GridFillRefusal, NamesTheCornerThatSpoilsTheGrid) {
  // The practice table's corners: 1 (68, 188), 3 (68, 108), 34 (508, 188), 36 (508, 108).
  const struct {
    const char* what;
    FieldTable fields;
    std::vector<std::string> named;
  } cases[] = {
      {"36 clicked on 34",
       Corners({68, 188}, {68, 108}, {508, 188}, {508, 188}),
       {"Ecke 36 liegt auf demselben Punkt wie Ecke 34"}},
      {"34 clicked on 36",
       Corners({68, 188}, {68, 108}, {508, 108}, {508, 108}),
       {"Ecke 34 liegt auf demselben Punkt wie Ecke 36"}},
      {"3 clicked on 1",
       Corners({68, 188}, {69, 188}, {508, 188}, {508, 108}),
       {"Ecke 3 liegt auf demselben Punkt wie Ecke 1"}},
      {"1 and 36 on one spot",
       Corners({300, 150}, {68, 108}, {508, 188}, {300, 150}),
       {"Ecke 1 und Ecke 36 liegen auf demselben Punkt"}},
      {"never set", Corners({}, {}, {}, {}), {"auf demselben Punkt"}},
      {"all on a line",
       Corners({68, 188}, {168, 188}, {508, 188}, {608, 188}),
       {"auf einer Linie", "Ecke 3 und Ecke 36"}},
      {"3 on the line of 1 and 34",
       Corners({68, 188}, {168, 188}, {508, 188}, {508, 108}),
       {"Ecke 3 passt nicht"}},
      {"36 far off",
       Corners({68, 188}, {68, 108}, {508, 188}, {200, 400}),
       {"Ecke 36 passt nicht"}},
      {"3 and 36 swapped", Corners({68, 188}, {508, 108}, {508, 188}, {68, 108}), {"passt nicht"}},
  };
  for (const auto& c : cases) {
    const GridFill fill = FillNumberGrid(c.fields);
    ASSERT_FALSE(fill.ok()) << c.what;
    for (const std::string& part : c.named) {
      EXPECT_NE(fill.refusal.find(part), std::string::npos) << c.what << ": " << fill.refusal;
    }
  }
}

}  // namespace
}  // namespace velmor::setup
