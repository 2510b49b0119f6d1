#include "runner/script/Lexical.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include "shared/TextToNumber.h"

namespace velmor::script {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view word, std::size_t i) {
  while (i < word.size() && IsDigit(word[i])) ++i;
  return i;
}

// strtold reads the point of the locale the program runs under (a window: the user's, whose
// mark may be a comma), so the script's point becomes that mark first. strtold, unlike
// from_chars on every system, reads all 64 bits of the mantissa (MinGW's from_chars goes through
// double) and gives infinities and subnormal values as the language has always had them.
Value ReadDecimal(std::string_view word) {
  const char* mark = std::localeconv()->decimal_point;
  std::string text;
  text.reserve(word.size() + 4);
  for (char c : word) {
    if (c == '.') {
      text += mark != nullptr && *mark != '\0' ? mark : ".";
    } else {
      text += c;
    }
  }
  return std::strtold(text.c_str(), nullptr);
}

}  // namespace

void WordList::Add(Span span) {
  if (count_ < kInlineWords) {
    first_[count_] = span;
  } else {
    rest_.push_back(span);
  }
  ++count_;
}

std::string_view WordList::operator[](std::size_t position) const {
  if (position < 1 || position > count_) return {};
  const Span& span =
      position <= kInlineWords ? first_[position - 1] : rest_[position - 1 - kInlineWords];
  return std::string_view(text_).substr(span.begin, span.length);
}

WordList::WordList(std::string text, char separator) : text_(std::move(text)) {
  std::size_t i = 0;
  while (i < text_.size()) {
    if (text_[i] == separator) {
      ++i;
      continue;
    }
    const std::size_t end = text_.find(separator, i);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    Add({i, stop - i});
    i = stop;
  }
}

WordList SplitWords(std::string text, char separator) {
  return WordList(std::move(text), separator);
}

std::string UpperAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

std::string OperandKey(std::string_view word) {
  if (!IsIndexedOperand(word)) return UpperAscii(word);
  const WordList parts = SplitWords(std::string(word.substr(1)), ',');
  return UpperAscii(parts[1]).append(parts[2]);
}

std::optional<Value> ParseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::size_t i = 0;
  if (word[i] == '+' || word[i] == '-') {
    ++i;
    if (i == word.size()) return std::nullopt;
  }
  const std::size_t int_begin = i;
  i = SkipDigits(word, i);
  bool has_digits = i > int_begin;
  if (i < word.size() && word[i] == '.') {
    const std::size_t frac_begin = ++i;
    i = SkipDigits(word, i);
    has_digits = has_digits || i > frac_begin;
  }
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    const std::size_t exp_begin = i;
    i = SkipDigits(word, i);
    if (i == exp_begin) return std::nullopt;
  }
  if (i != word.size()) return std::nullopt;
  // A lone point or an exponent without a mantissa ("E5") reads as 0.
  if (!has_digits) return Value{0};
  // The runner window runs under the user's locale; scripts always use the point.
  return ReadDecimal(word);
}

std::int32_t ParseWholeNumber(std::string_view word) {
  return TextToInt32(word);
}

bool IsKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  return true;
}

}  // namespace velmor::script
