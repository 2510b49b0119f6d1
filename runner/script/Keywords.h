#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmor::script {

// The words the interpreter recognises. The engine matches lines against these constants, and
// the editor colours exactly the words of this table, so both always agree.
namespace keywords {

inline constexpr std::string_view kComment = "//";  // word 1, compared as written
inline constexpr std::string_view kVar = "VAR";
inline constexpr std::string_view kInit = "INIT";
inline constexpr std::string_view kBegin = "BEGIN";
inline constexpr std::string_view kIf = "IF";
inline constexpr std::string_view kThen = "THEN";
inline constexpr std::string_view kEnd = "END";
inline constexpr std::string_view kFin = "FIN";
inline constexpr std::string_view kQuery = "ABFRAGEN";
inline constexpr std::string_view kBet = "SETZEN";
inline constexpr std::string_view kSpin = "DREHEN";
inline constexpr std::string_view kRandom = "RANDOM";
inline constexpr std::string_view kInc = "INC";
inline constexpr std::string_view kDec = "DEC";
inline constexpr std::string_view kPrint = "PRINT";

inline constexpr std::string_view kAssign = "=";    // word 2: t = x
inline constexpr std::string_view kAdd = "+";       // word 2: t + x
inline constexpr std::string_view kSubtract = "-";  // word 2: t - x
inline constexpr std::string_view kEqual = "=";     // word 3 of an IF line
inline constexpr std::string_view kLess = "<";
inline constexpr std::string_view kGreater = ">";

inline constexpr std::size_t kThenPosition = 5;
// A line shorter than this (in bytes, spaces included) is passed over by the step.
inline constexpr std::size_t kShortestLine = 2;

// What a statement that begins with a keyword reads after it.
enum class Operands {
  kNone,         // BEGIN, END, FIN, DREHEN
  kVariable,     // word 2 names a variable (PRINT: also the output field)
  kDeclaration,  // word 2 a name; "$base low high" also reads words 3 and 4 as whole numbers
  kCondition,    // IF a op b THEN: a variable, op a comparison, b a value, THEN at word 5
};

struct Statement {
  std::string_view word;
  Operands operands;
};

// Every keyword that the interpreter recognises as word 1.
inline constexpr std::array<Statement, 13> kStatements = {{
    {kVar, Operands::kDeclaration},
    {kInit, Operands::kDeclaration},
    {kBegin, Operands::kNone},
    {kIf, Operands::kCondition},
    {kEnd, Operands::kNone},
    {kFin, Operands::kNone},
    {kQuery, Operands::kVariable},
    {kBet, Operands::kVariable},
    {kSpin, Operands::kNone},
    {kRandom, Operands::kVariable},
    {kInc, Operands::kVariable},
    {kDec, Operands::kVariable},
    {kPrint, Operands::kVariable},
}};

// The operators at word 2 (t op x) and at word 3 of a condition (IF a op b THEN).
inline constexpr std::array<std::string_view, 3> kUpdateOperators = {kAssign, kAdd, kSubtract};
inline constexpr std::array<std::string_view, 3> kComparisons = {kEqual, kLess, kGreater};

}  // namespace keywords
}  // namespace velmor::script
