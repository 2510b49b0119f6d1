/*
 * Parses whole numbers in two stages. Read scans the text once and records the digits, the sign
 * and how the scan ended; the two public functions then decide from that one record what to
 * accept, so both follow the same grammar.
 */
#include "shared/TextToNumber.h"

namespace velmor {
namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    v = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    v = c - 'A' + 10;
  }
  // The base test also turns away letters in decimal text: 'a' is 10, which is not below 10.
  return v < base ? v : -1;
}

struct Reading {
  std::uint32_t magnitude = 0;
  bool negative = false;
  bool hexadecimal = false;
  bool wrapped = false;  // the digits went beyond 32 bits
  bool whole = false;    // the number reached the end of the text
};

Reading Read(std::string_view text) {
  Reading r;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool sign = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    r.negative = text[i] == '-';
    sign = true;
    ++i;
  }
  int base = 10;
  // A sign rules out the hexadecimal prefixes: "-x10" stops at the x with no digits read.
  if (!sign && i < text.size()) {
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
      base = 16;
      ++i;
    } else if (text[i] == '0' && i + 1 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
  }
  r.hexadecimal = base == 16;
  const std::size_t first_digit = i;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) break;
    // 64 bits hold the largest step, 0xFFFFFFFF * 16 + 15, so the overflow is seen before the cast
    // cuts it off. "4294967313" sets wrapped and leaves 17.
    const std::uint64_t next = std::uint64_t{r.magnitude} * static_cast<std::uint64_t>(base) +
                               static_cast<std::uint64_t>(d);
    r.wrapped = r.wrapped || next > 0xFFFFFFFFu;
    r.magnitude = static_cast<std::uint32_t>(next);
  }
  // Needs at least one digit, so "" and a bare "$" are not whole.
  r.whole = i == text.size() && i > first_digit;
  return r;
}

std::int32_t Signed(const Reading& r) {
  // Negating in unsigned arithmetic wraps without signed overflow, so magnitude 0x80000000 gives
  // the lowest 32-bit value.
  const std::uint32_t v = r.negative ? 0u - r.magnitude : r.magnitude;
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t TextToInt32(std::string_view text) {
  const Reading r = Read(text);
  if (r.whole) return Signed(r);
  // The sign is dropped for a partial number: "-12a" gives 12.
  return static_cast<std::int32_t>(r.magnitude);
}

// A number that does not fit is refused rather than wrapped: "4294967313" must not read as 17.
// Hexadecimal digits are a 32-bit pattern, so "$FFFFFFFF" is -1.
std::optional<std::int32_t> TextToInt32Strict(std::string_view text) {
  const Reading r = Read(text);
  if (!r.whole || r.wrapped) return std::nullopt;
  if (!r.hexadecimal) {
    // The negative range reaches one further: -2147483648 passes, 2147483648 does not.
    const std::uint32_t limit = r.negative ? 0x80000000u : 0x7FFFFFFFu;
    if (r.magnitude > limit) return std::nullopt;
  }
  return Signed(r);
}

}  // namespace velmor
