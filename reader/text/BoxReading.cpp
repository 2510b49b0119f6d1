/*
 * Turns a BoxReading into the one short message shown for it, looking its phrases up in the
 * caller's Texts.
 */
#include "reader/text/BoxReading.h"

#include "shared/WheelColour.h"

namespace velmor::text {

namespace {

// The VELMOR_TEXT calls below repeat this string; keep them the same.
constexpr char kContext[] = "velmor::text::BoxReading";

std::string Say(const Texts& texts, const char* source) {
  return texts.Translate(kContext, source);
}

}  // namespace

std::string DescribeReading(const BoxReading& reading, const Texts& texts) {
  // A number that still carries another reason is not announced; the switch words that reason
  // instead.
  if (reading.number && reading.reason == NoReading::kNone) {
    const char* colour = WheelColourName(WheelColourOf(*reading.number));
    return FillText(
        Say(texts, VELMOR_TEXT("velmor::text::BoxReading", "liest: %1 %2")),
        {std::to_string(*reading.number), texts.Translate(kWheelColourContext, colour)});
  }
  switch (reading.reason) {
    case NoReading::kColourMismatch:
      return Say(texts, VELMOR_TEXT("velmor::text::BoxReading", "Farbe passt nicht"));
    case NoReading::kUnchanged:
      return Say(texts,
                 VELMOR_TEXT("velmor::text::BoxReading", "Feld unverändert seit dem Drehen"));
    // kNone gets here only when the number is empty.
    case NoReading::kNone:
    case NoReading::kNoDigits:
      break;
  }
  return Say(texts, VELMOR_TEXT("velmor::text::BoxReading", "keine Zahl"));
}

}  // namespace velmor::text
