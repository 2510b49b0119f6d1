#include "reader/text/BoxReading.h"

#include "shared/WheelColour.h"

namespace velmor::text {

std::string DescribeReading(const BoxReading& reading) {
  if (reading.number && reading.reason == NoReading::kNone) {
    return "liest: " + std::to_string(*reading.number) + " " +
           WheelColourName(WheelColourOf(*reading.number));
  }
  switch (reading.reason) {
    case NoReading::kColourMismatch:
      return "Farbe passt nicht";
    case NoReading::kUnchanged:
      return "Feld unverändert seit dem Drehen";
    case NoReading::kNone:
    case NoReading::kNoDigits:
      break;
  }
  return "keine Zahl";
}

}  // namespace velmor::text
