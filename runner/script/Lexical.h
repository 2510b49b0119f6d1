#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/script/Value.h"

namespace velmor::script {

// The words of a text, numbered from 1. Every word is kept, however many there are and however
// long the text is; a position after the last word holds the empty text. The list keeps the
// text and the place of each word in it; the places of the first words are held inline, so a
// line of a script costs no allocation beyond its text. A word stays valid as long as its list.
class WordList {
 public:
  WordList() = default;

  std::string_view operator[](std::size_t position) const;
  std::size_t Count() const { return count_; }

 private:
  // Statements read at most five words; a few more leave room for a comment after them.
  static constexpr std::size_t kInlineWords = 8;

  struct Span {
    std::size_t begin = 0;
    std::size_t length = 0;
  };

  friend WordList SplitWords(std::string text, char separator);
  WordList(std::string text, char separator);
  void Add(Span span);

  std::string text_;
  std::array<Span, kInlineWords> first_{};
  std::vector<Span> rest_;
  std::size_t count_ = 0;
};

// Cuts a text into the runs of characters between separators; only the given byte separates.
WordList SplitWords(std::string text, char separator);

// Folds a to z to A to Z; every other byte, umlauts included, stays as it is.
std::string UpperAscii(std::string_view text);

// The table key of an operand word: a plain name folded, or for "$base,index" the folded base
// followed by the index exactly as written.
std::string OperandKey(std::string_view word);

// A word that begins with "$" names a table entry through a base name and an index.
inline bool IsIndexedOperand(std::string_view word) {
  return !word.empty() && word[0] == '$';
}

// A decimal number with optional sign, fraction and exponent, the point as the only decimal
// mark whatever the locale; nullopt when the whole word is not of that form.
std::optional<Value> ParseNumber(std::string_view word);

// The suite's text-to-number rule; never fails.
std::int32_t ParseWholeNumber(std::string_view word);

// Word 1 of a line is this keyword in any case of a to z.
bool IsKeyword(std::string_view word, std::string_view keyword);

}  // namespace velmor::script
