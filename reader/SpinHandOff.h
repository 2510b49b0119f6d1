#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "reader/text/BoxFingerprint.h"

namespace velmor::reader {

// What the runner saw of the box around its spin click, from the reader's command line:
// reader_contract::kBoxAtSpin HEX (the box's fingerprint right after the click) and
// reader_contract::kBoxChanged (the box changed during the spin pause). A reader started by hand
// has neither.
struct SpinHandOff {
  std::optional<text::BoxFingerprint> at_spin;
  bool changed_since_spin = false;
};

// The hand-off among the program's arguments (after its name). A value that is missing or no
// fingerprint is left out with one line on err: the reader then goes as if started by hand.
// Other arguments are none of its business.
SpinHandOff ParseSpinHandOff(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace velmor::reader
