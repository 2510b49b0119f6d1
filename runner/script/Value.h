#pragma once

#include <limits>

namespace velmor::script {

// Every calculation of the script language is done in the 80-bit extended type, and the
// reading and printing of numbers depends on its 64-bit mantissa.
using Value = long double;
static_assert(std::numeric_limits<Value>::digits == 64, "script values need the 80-bit type");

}  // namespace velmor::script
