#include "runner/script/LineSyntax.h"

#include <algorithm>

#include "runner/script/Keywords.h"
#include "runner/script/Lexical.h"
#include "shared/TextToNumber.h"

namespace velmor::script {
namespace {

using namespace keywords;

const Statement* FindStatement(std::string_view word) {
  const auto found = std::find_if(kStatements.begin(), kStatements.end(),
                                  [&](const Statement& s) { return IsKeyword(word, s.word); });
  return found == kStatements.end() ? nullptr : &*found;
}

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// A value operand is a number when it reads as one as a whole, else a name.
WordRole ValueRole(std::string_view word) {
  return ParseNumber(word) ? WordRole::kNumber : WordRole::kName;
}

}  // namespace

LineSyntax ClassifyLine(std::string_view line) {
  const WordList words = SplitWords(std::string(line), ' ');
  LineSyntax syntax;
  syntax.ignored = line.size() < kShortestLine || words[1] == kComment;
  syntax.roles.assign(words.Count(), WordRole::kPlain);
  if (syntax.ignored) return syntax;
  // Positions past the last word are dropped, so a short line needs no checks below.
  const auto set = [&](std::size_t position, WordRole role) {
    if (position >= 1 && position <= syntax.roles.size()) syntax.roles[position - 1] = role;
  };

  if (const Statement* statement = FindStatement(words[1])) {
    set(1, WordRole::kKeyword);
    switch (statement->operands) {
      case Operands::kNone:
        break;
      case Operands::kVariable:
        set(2, WordRole::kName);
        break;
      case Operands::kDeclaration:
        set(2, WordRole::kName);
        if (IsIndexedOperand(words[2])) {
          for (std::size_t bound : {3, 4}) {
            if (TextToInt32Strict(words[bound])) set(bound, WordRole::kNumber);
          }
        }
        break;
      case Operands::kCondition:
        // Without THEN at its place the line is no condition and reads no operand.
        if (!IsKeyword(words[kThenPosition], kThen)) break;
        set(2, WordRole::kName);
        if (IsOneOf(words[3], kComparisons)) set(3, WordRole::kOperator);
        set(4, ValueRole(words[4]));
        set(kThenPosition, WordRole::kKeyword);
        break;
    }
  } else if (IsOneOf(words[2], kUpdateOperators)) {
    set(1, WordRole::kName);
    set(2, WordRole::kOperator);
    set(3, ValueRole(words[3]));
  }
  return syntax;
}

}  // namespace velmor::script
