#pragma once

#include <string>

namespace velmor::platform {

// The number that strtold reads from text in the "C" locale, with the point as the decimal mark,
// whatever locale the program runs under.
long double ParseClassicLongDouble(const std::string& text);

}  // namespace velmor::platform
