#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velmor::runner::simulation {

// Text from a file or the command line as a message may show it: control bytes (a stray
// escape sequence, a zero byte) become \xNN, so that they cannot act on the terminal.
inline std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace velmor::runner::simulation
