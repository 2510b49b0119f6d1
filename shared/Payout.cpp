/*
 * Computes the payout factor of one bet field by arithmetic on the drawn number, settling the
 * straight numbers before the outside bets.
 */
#include "shared/Payout.h"

#include "shared/FieldTable.h"

namespace velmor {

int ReturnFactor(int field, int winning) {
  if (field >= 0 && field < kNumberFieldCount) return field == winning ? 36 : 0;
  // Zero must leave here: 0 % 3 is 0 and (0 - 1) / 12 truncates to 0, so it would otherwise pay
  // column three and the first dozen.
  if (winning < 1 || winning > 36) return 0;
  switch (field) {
    case kColumnThreeField:
      return winning % 3 == 0 ? 3 : 0;
    case kColumnTwoField:
      return winning % 3 == 2 ? 3 : 0;
    case kColumnOneField:
      return winning % 3 == 1 ? 3 : 0;
    case kFirstDozenField:
    case kFirstDozenField + 1:
    case kFirstDozenField + 2:
      return (winning - 1) / 12 == field - kFirstDozenField ? 3 : 0;
    default:
      return 0;
  }
}

}  // namespace velmor
