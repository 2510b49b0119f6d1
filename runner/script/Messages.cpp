#include "runner/script/Messages.h"

namespace velmor::script::messages {
namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string AtLine(std::int64_t line) {
  return ".  Zeile " + std::to_string(line);
}

const char* Noun(OperandKind kind) {
  switch (kind) {
    case OperandKind::kVariable:
      return "Variable";
    case OperandKind::kOutputField:
      return "Ausgabefeld";
    case OperandKind::kValue:
      return "Wert";
  }
  return "";
}

}  // namespace

std::string DuplicateVariable(std::string_view name) {
  return "Variable schon vorhanden. " + Quoted(name);
}

std::string MissingEnd() {
  return Quoted("end") + " fehlt.";
}

std::string SurplusEnd() {
  return Quoted("end") + " zuviel.";
}

std::string NotDeclared(OperandKind kind, std::string_view word, std::int64_t line) {
  return std::string(Noun(kind)) + " " + Quoted(word) + " nicht vorhanden" + AtLine(line);
}

std::string MissingName(std::string_view keyword, std::int64_t line) {
  return "Name fehlt nach " + Quoted(keyword) + AtLine(line);
}

std::string MissingOperand(OperandKind kind, std::string_view after, std::int64_t line) {
  return std::string(Noun(kind)) + " fehlt nach " + Quoted(after) + AtLine(line);
}

std::string TableFull(OperandKind kind, std::string_view name, std::int64_t line) {
  return "Kein Platz mehr f\xC3\xBCr " + std::string(Noun(kind)) + " " + Quoted(name) +
         AtLine(line);
}

std::string NoField(std::string_view value, std::int64_t line) {
  return "Kein Feld f\xC3\xBCr den Wert " + Quoted(value) + AtLine(line);
}

std::string InvalidInteger(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

}  // namespace velmor::script::messages
