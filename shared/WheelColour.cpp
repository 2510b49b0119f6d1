/*
 * Looks up a number's wheel colour in a bit mask and gives each colour its German source text,
 * marked for translation.
 */
#include "shared/WheelColour.h"

#include "base/Text.h"

namespace velmor {

WheelColour WheelColourOf(int number) {
  if (number == 0) return WheelColour::kGreen;
  // The red numbers, one bit each.
  constexpr unsigned long long kRed =
      (1ull << 1) | (1ull << 3) | (1ull << 5) | (1ull << 7) | (1ull << 9) | (1ull << 12) |
      (1ull << 14) | (1ull << 16) | (1ull << 18) | (1ull << 19) | (1ull << 21) | (1ull << 23) |
      (1ull << 25) | (1ull << 27) | (1ull << 30) | (1ull << 32) | (1ull << 34) | (1ull << 36);
  // Bit n answers for number n: 5 finds a set bit, 6 a clear one. A negative shift or one of 64
  // and more is undefined, hence the range callers must keep.
  return (kRed >> number) & 1 ? WheelColour::kRed : WheelColour::kBlack;
}

const char* WheelColourName(WheelColour colour) {
  switch (colour) {
    case WheelColour::kGreen:
      return VELMOR_TEXT("velmor::WheelColour", "grün");
    case WheelColour::kRed:
      return VELMOR_TEXT("velmor::WheelColour", "rot");
    case WheelColour::kBlack:
      break;
  }
  return VELMOR_TEXT("velmor::WheelColour", "schwarz");
}

}  // namespace velmor
