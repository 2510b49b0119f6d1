#pragma once

#include <optional>
#include <string>

#include "base/Text.h"

namespace velmor::text {

// Why a capture of the box gave no number.
enum class NoReading {
  kNone,            // a number was read
  kNoDigits,        // nothing that reads as 0..36: blank, "???", noise, cut digits, out of range
  kColourMismatch,  // digits read, but their colour (or the patch's, whichever is not neutral)
                    // is not the wheel's colour of that number
  kUnchanged,       // the box shows what it showed at the spin (set only by ResultWatch)
};

// What one capture of the box gave.
struct BoxReading {
  std::optional<int> number;  // 0..36 with an agreeing colour, else empty
  NoReading reason = NoReading::kNoDigits;
  std::string text;  // what was recognised, for messages ("17", "???")
};

// What the setup tool's strip and the reader's window show: "liest: 17 rot", "keine Zahl",
// "Farbe passt nicht", "Feld unverändert seit dem Drehen", in the language of texts.
std::string DescribeReading(const BoxReading& reading, const Texts& texts = SourceTexts());

}  // namespace velmor::text
