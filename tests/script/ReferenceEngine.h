#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runner/script/Lexical.h"
#include "runner/script/Messages.h"
#include "runner/script/Preparation.h"
#include "runner/script/ScriptTable.h"
#include "runner/script/ScriptView.h"
#include "runner/script/Tables.h"

namespace velmor::script::testing {

// The language as it was first interpreted, kept as the reference that the interpreter is held
// to after every step: it splits each line again at every step and looks its names up there. It
// keeps no copy of the script: every line is fetched from the view when it is needed. The
// declarations of Run are the interpreter's own (DeclareScript).
class ReferenceEngine {
 public:
  ReferenceEngine(ScriptView& view, ScriptTable& table);

  // Run: declares the variables and output fields, finds BEGIN, checks the
  // IF/END balance and starts execution; a running script is stopped first.
  void PrepareRun();
  // Stop, also called by FIN and on every error.
  void StopScript();
  // One step. Throws SuiteError when the reader's result is not a whole number
  // ("'%s' is not a valid integer value") or could not be read; the run then goes on at the next
  // tick.
  void ScriptStep();

  bool ScriptRunning() const { return script_running_ == 1; }
  std::int32_t CurrentLine() const { return current_line_; }
  std::int32_t StartLine() const { return start_line_; }
  // The index of the line that the next step will fetch (one past the last line on the idle
  // step before the wrap).
  std::int32_t NextStepLine() const;
  std::uint32_t RandomState() const { return random_state_; }
  const VariableTable& Variables() const { return declarations_.variables; }
  const OutputFieldTable& OutputFields() const { return declarations_.output_fields; }

 private:
  // Statements (ReferenceStatements.cpp). Each returns false when the step ends with it.
  bool Query(const WordList& words);
  bool Bet(const WordList& words);
  void Spin();
  bool Draw(const WordList& words);
  bool Update(const WordList& words);
  bool Condition(const WordList& words);
  bool AddToVariable(const WordList& words, Value amount);
  bool Print(const WordList& words);

  // Operands: on failure they have reported the error and stopped the script.
  Value* ResolveVariable(const WordList& words, std::size_t position);
  std::optional<Value> EvaluateValue(const WordList& words, std::size_t position);

  void SkipToEnd();
  void ReportMissing(OperandKind kind, std::string_view word);
  void ReportError(const std::string& text);
  std::int64_t LineNumber() const { return std::int64_t{current_line_} + 1; }
  std::uint32_t NextRandom();

  ScriptView& view_;
  ScriptTable& table_;
  std::uint8_t script_running_ = 0;
  std::int32_t current_line_ = 0;
  std::int32_t start_line_ = 0;
  std::uint32_t random_state_ = 0;  // never reset: the draws go on across runs
  Declarations declarations_;
  VariableTable& variables_ = declarations_.variables;
  OutputFieldTable& output_fields_ = declarations_.output_fields;
};

}  // namespace velmor::script::testing
