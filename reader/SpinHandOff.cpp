#include "reader/SpinHandOff.h"

#include "shared/ReaderContract.h"

namespace velmor::reader {
namespace {

// A value from outside as one short line: control bytes as '?', cut at 40 characters.
std::string Shown(const std::string& value) {
  std::string shown = value.substr(0, 40);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return value.size() > 40 ? shown + "..." : shown;
}

}  // namespace

SpinHandOff ParseSpinHandOff(const std::vector<std::string>& arguments, std::ostream& err) {
  SpinHandOff hand_off;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == reader_contract::kBoxChanged) {
      hand_off.changed_since_spin = true;
    } else if (argument == reader_contract::kBoxAtSpin) {
      // A switch in the value's place is the next argument, not a value.
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
        err << "tamrix: " << reader_contract::kBoxAtSpin << " without a value, ignored\n";
        continue;
      }
      const std::string& value = arguments[++i];
      if (auto fingerprint = text::BoxFingerprint::FromText(value)) {
        hand_off.at_spin = std::move(fingerprint);
      } else {
        // Kept short: the value comes from outside and may be anything.
        err << "tamrix: " << reader_contract::kBoxAtSpin << " \"" << Shown(value)
            << "\" is no fingerprint of the box, ignored\n";
      }
    }
  }
  return hand_off;
}

}  // namespace velmor::reader
