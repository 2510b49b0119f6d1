#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor {

// The suite's one rule for turning a stored text into a whole number: leading blanks, one
// optional sign, decimal digits, or (without a sign) hexadecimal digits after "$", "x", "X",
// "0x" or "0X". A text that is a number as a whole gives its signed value; otherwise reading
// stops at the first character that does not fit and the digits read so far count, without
// their sign (0 when there are none). Digits beyond 32 bits wrap modulo 2^32.
std::int32_t TextToInt32(std::string_view text);

// Strict form: apart from leading blanks the whole text must be one number in the forms above
// that fits in 32 bits (decimal: a signed value; hexadecimal: a bit pattern); the empty text
// is no number.
std::optional<std::int32_t> TextToInt32Strict(std::string_view text);

}  // namespace velmor
