#include "setup/GridFill.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace velmor::setup {
namespace {

struct Vec {
  double x = 0;
  double y = 0;
};
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
double Cross(Vec a, Vec b) {
  return a.x * b.y - a.y * b.x;
}
double Length(Vec a) {
  return std::hypot(a.x, a.y);
}

// Corners in the order they follow each other round the grid: 1, 34, 36, 3.
constexpr int kRound[4] = {1, 34, 36, 3};
constexpr double kSameSpot = 3.0;  // a pick lands within a pixel or two of where it was meant
constexpr double kMinSine = 0.7;   // corners of a grid meet at about a right angle
constexpr double kLineSine = 0.05;

// The signed sine of the angle at corner i of the round (0 when an edge has no length).
double SineAt(const std::array<Vec, 4>& p, int i) {
  const Vec previous = p[(i + 3) % 4];
  const Vec next = p[(i + 1) % 4];
  const Vec in = p[i] - previous;
  const Vec out = next - p[i];
  const double lengths = Length(in) * Length(out);
  return lengths == 0 ? 0 : Cross(in, out) / lengths;
}

// The refusals in the user's language; %1 and %2 are corners' numbers.
std::string Text(const char* text, int a, int b = -1) {
  QString shown = QCoreApplication::translate("velmor::setup::GridFill", text).arg(kRound[a]);
  if (b >= 0) shown = shown.arg(kRound[b]);
  return shown.toStdString();
}

// Which corner spoils the grid. A corner's angle is made by it and its two neighbours, so the
// one angle that stays square belongs to the corner opposite the wrong one.
std::string Refusal(const std::array<Vec, 4>& p, const std::array<double, 4>& sine) {
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      if (Length(p[a] - p[b]) >= kSameSpot) continue;
      const double squareOppositeA = std::fabs(sine[(a + 2) % 4]);
      const double squareOppositeB = std::fabs(sine[(b + 2) % 4]);
      if (std::fabs(squareOppositeA - squareOppositeB) < 1e-3) {
        return Text(QT_TRANSLATE_NOOP("velmor::setup::GridFill",
                                      "Ecke %1 und Ecke %2 liegen auf demselben Punkt. Eine von "
                                      "beiden neu zeigen."),
                    a, b);
      }
      const int wrong = squareOppositeA > squareOppositeB ? a : b;
      const int other = wrong == a ? b : a;
      return Text(QT_TRANSLATE_NOOP("velmor::setup::GridFill",
                                    "Ecke %1 liegt auf demselben Punkt wie Ecke %2. Ecke %1 neu "
                                    "zeigen."),
                  wrong, other);
    }
  }
  int squarest = 0;
  for (int i = 1; i < 4; ++i) {
    if (std::fabs(sine[i]) > std::fabs(sine[squarest])) squarest = i;
  }
  if (std::fabs(sine[squarest]) < kLineSine) {
    return QCoreApplication::translate(
               "velmor::setup::GridFill",
               "Die Ecken 1, 3, 34 und 36 liegen auf einer Linie. Ecke 3 und Ecke 36 neu zeigen: "
               "sie liegen am anderen Ende der Spalten als 1 und 34.")
        .toStdString();
  }
  const int wrong = (squarest + 2) % 4;
  return Text(QT_TRANSLATE_NOOP("velmor::setup::GridFill",
                                "Ecke %1 passt nicht zu den anderen drei Ecken: so ergeben sie "
                                "kein Zahlenraster. Ecke %1 neu zeigen."),
              wrong);
}

}  // namespace

GridFill FillNumberGrid(const FieldTable& fields) {
  std::array<Vec, 4> p;
  for (int i = 0; i < 4; ++i) p[i] = {double(fields[kRound[i]].x), double(fields[kRound[i]].y)};
  std::array<double, 4> sine;
  bool square = true;
  for (int i = 0; i < 4; ++i) {
    sine[i] = SineAt(p, i);
    // All angles turn the same way round (no crossed edges), none far from a right angle.
    square = square && std::fabs(sine[i]) >= kMinSine && (sine[i] > 0) == (sine[0] > 0);
  }
  for (int a = 0; a < 4 && square; ++a) {
    for (int b = a + 1; b < 4; ++b) square = square && Length(p[a] - p[b]) >= kSameSpot;
  }
  GridFill fill;
  if (!square) {
    fill.refusal =
        QCoreApplication::translate("velmor::setup::GridFill", "Raster nicht gefüllt: %1")
            .arg(QString::fromStdString(Refusal(p, sine)))
            .toStdString();
    return fill;
  }
  const Vec& p1 = p[0];
  const Vec& p34 = p[1];
  const Vec& p36 = p[2];
  const Vec& p3 = p[3];
  for (int number = 1; number <= 36; ++number) {
    const double u = ((number - 1) / 3) / 11.0;  // along the columns, 1 towards 34
    const double v = ((number - 1) % 3) / 2.0;   // across a column, 1 towards 3
    const double x =
        (1 - u) * (1 - v) * p1.x + u * (1 - v) * p34.x + (1 - u) * v * p3.x + u * v * p36.x;
    const double y =
        (1 - u) * (1 - v) * p1.y + u * (1 - v) * p34.y + (1 - u) * v * p3.y + u * v * p36.y;
    fill.numbers[number] = {RoundedCoordinate(x), RoundedCoordinate(y)};
  }
  return fill;
}

}  // namespace velmor::setup
