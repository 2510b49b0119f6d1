#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Text.h"

namespace velmor::script {

// What an error message is about: a variable, an output field, or the value operand of an
// assignment or update.
enum class OperandKind { kVariable, kOutputField, kValue };

// The texts of the interpreter's error boxes, in the language of texts (German when given
// none). `line` is the line's number counted from 1.
namespace messages {

// Variable schon vorhanden. "a"
std::string DuplicateVariable(std::string_view name, const Texts& texts = SourceTexts());
// "end" fehlt.   /   "end" zuviel.
std::string MissingEnd(const Texts& texts = SourceTexts());
std::string SurplusEnd(const Texts& texts = SourceTexts());
// Variable "$z,7" nicht vorhanden.  Zeile 4   (also: Ausgabefeld "x" ...)
std::string NotDeclared(OperandKind kind, std::string_view word, std::int64_t line,
                        const Texts& texts = SourceTexts());

// The texts below cover what the language leaves open; they follow the style of the ones above.
// Name fehlt nach "VAR".  Zeile 3
std::string MissingName(std::string_view keyword, std::int64_t line,
                        const Texts& texts = SourceTexts());
// Variable fehlt nach "SETZEN".  Zeile 4   /   Ausgabefeld fehlt nach "PRINT".  Zeile 4
// Wert fehlt nach "=".  Zeile 4
std::string MissingOperand(OperandKind kind, std::string_view after, std::int64_t line,
                           const Texts& texts = SourceTexts());
// Kein Platz mehr für Variable "z1001".  Zeile 2   (at most 1000 of each kind)
std::string TableFull(OperandKind kind, std::string_view name, std::int64_t line,
                      const Texts& texts = SourceTexts());
// Kein Feld für den Wert "INF".  Zeile 4   (SETZEN of an infinite or undefined value)
std::string NoField(std::string_view value, std::int64_t line, const Texts& texts = SourceTexts());

// The reader's result is no whole number: '%s' is not a valid integer value
std::string InvalidInteger(std::string_view text);

}  // namespace messages
}  // namespace velmor::script
