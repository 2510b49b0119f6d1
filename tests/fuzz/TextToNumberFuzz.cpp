// Feeds any text to the text-to-number rule and checks its three forms against each other and
// against a plain reading of the documented rule.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "shared/TextToNumber.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

int Digit(char c, int base) {
  int v = 99;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// What the rule says a text holds, read independently of the code under test.
struct Expected {
  std::int32_t lenient;
  std::optional<std::int32_t> strict;
};

Expected Read(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return {0, std::nullopt};
  text.remove_prefix(i);
  bool negative = false;
  int base = 10;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    base = 16;
    text.remove_prefix(1);
  }
  std::size_t digits = 0;
  while (digits < text.size() && Digit(text[digits], base) >= 0) ++digits;
  // The value modulo 2^32, and whether it fits at all (significant digits counted).
  std::uint64_t exact = 0;
  bool fits = true;
  std::uint32_t wrapped = 0;
  for (std::size_t k = 0; k < digits; ++k) {
    const auto d = static_cast<std::uint32_t>(Digit(text[k], base));
    wrapped = wrapped * static_cast<std::uint32_t>(base) + d;
    if (fits) {
      exact = exact * static_cast<std::uint64_t>(base) + d;
      fits = exact <= 0xFFFFFFFFu;
    }
  }
  const bool whole = digits > 0 && digits == text.size();
  if (!whole) return {static_cast<std::int32_t>(wrapped), std::nullopt};
  const std::uint32_t signed_bits = negative ? 0u - wrapped : wrapped;
  Expected e{static_cast<std::int32_t>(signed_bits), std::nullopt};
  if (fits && (base == 16 || exact <= (negative ? 0x80000000u : 0x7FFFFFFFu)))
    e.strict = static_cast<std::int32_t>(signed_bits);
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int32_t lenient = velmor::TextToInt32(text);
  const std::optional<std::int32_t> strict = velmor::TextToInt32Strict(text);
  const Expected expected = Read(text);
  Require(lenient == expected.lenient);
  Require(strict == expected.strict);
  if (strict) {
    Require(lenient == *strict);
    // The decimal text of a strict value reads back as that value.
    Require(velmor::TextToInt32Strict(std::to_string(*strict)) == strict);
  }
  return 0;
}
