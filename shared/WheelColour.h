#pragma once

namespace velmor {

// The colour of a number on the wheel: 0 green, 1 3 5 7 9 12 14 16 18 19 21 23 25 27 30 32 34
// 36 red, the other 18 black.
enum class WheelColour { kGreen, kRed, kBlack };

// number 0 .. 36.
WheelColour WheelColourOf(int number);

// "grün", "rot", "schwarz" (UTF-8): the German name, translated in context kWheelColourContext.
const char* WheelColourName(WheelColour colour);
inline constexpr const char* kWheelColourContext = "velmor::WheelColour";

}  // namespace velmor
