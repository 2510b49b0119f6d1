/*
 * Builds the wording of the interpreter's error boxes. Apart from the last one, each function
 * hands a German source sentence to Texts::Say together with its arguments as strings, the first
 * for %1 and the second for %2. Where the sentence depends on what the error is about, ByKind
 * picks one of three complete sentences first. Line numbers are printed as given, so a caller that
 * holds an index from 0 adds 1 before calling.
 */
#include "runner/script/Messages.h"

namespace velmor::script::messages {
namespace {

// One sentence for each kind: a language may need other words around the noun.
SourceText ByKind(OperandKind kind, SourceText variable, SourceText output_field,
                  SourceText value) {
  // kValue leaves the switch by break, so the return below serves it and every path yields a
  // sentence.
  switch (kind) {
    case OperandKind::kVariable:
      return variable;
    case OperandKind::kOutputField:
      return output_field;
    case OperandKind::kValue:
      break;
  }
  return value;
}

}  // namespace

std::string DuplicateVariable(std::string_view name, const Texts& texts) {
  // The sentence carries no line number; DeclareVariable puts the line into the DeclarationFault
  // beside it.
  return texts.Say(VELMOR_SOURCE("velmor::script::messages", "Variable schon vorhanden. \"%1\""),
                   {std::string(name)});
}

std::string MissingEnd(const Texts& texts) {
  return texts.Say(VELMOR_SOURCE("velmor::script::messages", "\"end\" fehlt."), {});
}

std::string SurplusEnd(const Texts& texts) {
  return texts.Say(VELMOR_SOURCE("velmor::script::messages", "\"end\" zuviel."), {});
}

std::string NotDeclared(OperandKind kind, std::string_view word, std::int64_t line,
                        const Texts& texts) {
  // The three sentences must stand in ByKind's order: variable, output field, value. They share
  // one type, so the compiler accepts a swapped pair and the box would name the wrong kind.
  return texts.Say(
      ByKind(
          kind,
          VELMOR_SOURCE("velmor::script::messages", "Variable \"%1\" nicht vorhanden.  Zeile %2"),
          VELMOR_SOURCE("velmor::script::messages",
                        "Ausgabefeld \"%1\" nicht vorhanden.  Zeile %2"),
          VELMOR_SOURCE("velmor::script::messages", "Wert \"%1\" nicht vorhanden.  Zeile %2")),
      {std::string(word), std::to_string(line)});
}

std::string MissingName(std::string_view keyword, std::int64_t line, const Texts& texts) {
  return texts.Say(VELMOR_SOURCE("velmor::script::messages", "Name fehlt nach \"%1\".  Zeile %2"),
                   {std::string(keyword), std::to_string(line)});
}

std::string MissingOperand(OperandKind kind, std::string_view after, std::int64_t line,
                           const Texts& texts) {
  // The word in %1 is the one before the gap, a keyword or an operator such as "=", since the
  // absent operand has no text to show.
  return texts.Say(
      ByKind(kind,
             VELMOR_SOURCE("velmor::script::messages", "Variable fehlt nach \"%1\".  Zeile %2"),
             VELMOR_SOURCE("velmor::script::messages", "Ausgabefeld fehlt nach \"%1\".  Zeile %2"),
             VELMOR_SOURCE("velmor::script::messages", "Wert fehlt nach \"%1\".  Zeile %2")),
      {std::string(after), std::to_string(line)});
}

std::string TableFull(OperandKind kind, std::string_view name, std::int64_t line,
                      const Texts& texts) {
  // For a range the caller passes the single name that did not fit, base and number joined, not
  // the word from the script.
  return texts.Say(ByKind(kind,
                          VELMOR_SOURCE("velmor::script::messages",
                                        "Kein Platz mehr für Variable \"%1\".  Zeile %2"),
                          VELMOR_SOURCE("velmor::script::messages",
                                        "Kein Platz mehr für Ausgabefeld \"%1\".  Zeile %2"),
                          VELMOR_SOURCE("velmor::script::messages",
                                        "Kein Platz mehr für Wert \"%1\".  Zeile %2")),
                   {std::string(name), std::to_string(line)});
}

std::string NoField(std::string_view value, std::int64_t line, const Texts& texts) {
  return texts.Say(
      VELMOR_SOURCE("velmor::script::messages", "Kein Feld für den Wert \"%1\".  Zeile %2"),
      {std::string(value), std::to_string(line)});
}

// The system's own English, in every language.
std::string InvalidInteger(std::string_view text) {
  // Joined directly instead of through Say, so a "%1" inside the offending text is shown as it
  // stands.
  return "'" + std::string(text) + "' is not a valid integer value";
}

}  // namespace velmor::script::messages
