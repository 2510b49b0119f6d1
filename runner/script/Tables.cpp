#include "runner/script/Tables.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace velmor::script {
namespace {

// Linear scans in declaration order, as the language has always looked names up; with at most
// 1000 entries this stays well inside a step's budget.
template <typename Entries>
std::uint16_t FindLast(const Entries& entries, std::uint16_t count, std::string_view key) {
  for (std::uint16_t i = count; i >= 1; --i) {
    if (entries[i - 1].Name == key) return i;
  }
  return 0;
}

template <typename Entries>
AddResult Add(Entries& entries, std::uint16_t& count, std::string_view name) {
  if (FindLast(entries, count, name) != 0) return AddResult::kDuplicate;
  if (count >= entries.size()) return AddResult::kFull;
  entries[count].Name.assign(name);
  ++count;
  return AddResult::kAdded;
}

// Fixed notation of a non-negative finite value, without any locale's decimal mark.
std::string Fixed(Value magnitude, int decimals) {
  std::array<char, 64> small;
  auto result =
      std::to_chars(small.begin(), small.end(), magnitude, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) return std::string(small.begin(), result.ptr);
  // The largest long double has 4933 integer digits.
  std::vector<char> large(5000);
  result = std::to_chars(large.data(), large.data() + large.size(), magnitude,
                         std::chars_format::fixed, decimals);
  return std::string(large.data(), result.ptr);
}

}  // namespace

AddResult VariableTable::AddVariable(std::string_view name) {
  const AddResult result = Add(entries_, count_, name);
  if (result == AddResult::kAdded) entries_[count_ - 1].value = 0;
  return result;
}

std::uint16_t VariableTable::FindVariable(std::string_view key) const {
  return FindLast(entries_, count_, key);
}

AddResult OutputFieldTable::AddOutputField(std::string_view name) {
  return Add(entries_, count_, name);
}

std::uint16_t OutputFieldTable::FindOutputField(std::string_view key) const {
  return FindLast(entries_, count_, key);
}

// The rounding looks at the exact binary value of the number, not at its shortest decimal
// form: 0.125 is exactly a half and gives 0.13, while 1.005 is stored as 1.00499999... and
// gives 1.00. Exact halves at the second decimal are the odd multiples of 1/8, which
// to_chars would round to even; they are printed with their three exact decimals and rounded
// up by hand. Every negative value keeps its minus, also one that rounds to zero (-0.004 gives
// -0.00): the grid then still tells it from zero. Negative zero is no negative value and gives
// 0.00. Infinities and NaN, which arithmetic can produce, show as INF, -INF and NAN.
std::string FormatValue(Value value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const Value magnitude = std::fabs(value);
  const Value eighths = magnitude * 8;
  const bool exact_half = eighths == std::trunc(eighths) && std::fmod(eighths, Value{2}) == 1;
  std::string text;
  if (exact_half) {
    text = Fixed(magnitude, 3);
    // x.125, x.375, x.625 and x.875: drop the 5 and round up; the hundredths digit is 2 or 7,
    // so nothing carries.
    text.pop_back();
    ++text.back();
  } else {
    text = Fixed(magnitude, 2);
  }
  if (value < 0) text.insert(text.begin(), '-');
  return text;
}

}  // namespace velmor::script
