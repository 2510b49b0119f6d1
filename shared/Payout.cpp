#include "shared/Payout.h"

namespace velmor {

namespace {

constexpr int kColumnThree = 37;  // 3, 6 .. 36
constexpr int kColumnTwo = 38;    // 2, 5 .. 35
constexpr int kColumnOne = 39;    // 1, 4 .. 34
constexpr int kFirstDozen = 40;

}  // namespace

int ReturnFactor(int field, int winning) {
  if (field >= 0 && field <= 36) return field == winning ? 36 : 0;
  if (winning < 1 || winning > 36) return 0;
  switch (field) {
    case kColumnThree:
      return winning % 3 == 0 ? 3 : 0;
    case kColumnTwo:
      return winning % 3 == 2 ? 3 : 0;
    case kColumnOne:
      return winning % 3 == 1 ? 3 : 0;
    case kFirstDozen:
    case kFirstDozen + 1:
    case kFirstDozen + 2:
      return (winning - 1) / 12 == field - kFirstDozen ? 3 : 0;
    default:
      return 0;
  }
}

}  // namespace velmor
