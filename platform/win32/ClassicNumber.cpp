#include "platform/ClassicNumber.h"

#include <cstdlib>

namespace velmor::platform {

// Qt leaves the C locale of a Windows program as it starts: "C", with the point.
long double ParseClassicLongDouble(const std::string& text) {
  return std::strtold(text.c_str(), nullptr);
}

}  // namespace velmor::platform
