#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runner/script/ScriptEngine.h"
#include "runner/script/ScriptTable.h"
#include "runner/simulation/HeadlessView.h"
#include "runner/simulation/PreparedScript.h"

namespace velmor::runner::simulation {

// Runs a script the way the stepping engine does, step for step, on its prepared form: the
// same lines, variables, output, errors and table calls, without splitting a line or looking a
// name up during the run. The preparation itself (declarations, BEGIN, the IF/END balance) is
// the stepping engine's, so both start from the same state.
class PreparedEngine {
 public:
  PreparedEngine(const std::vector<std::string>& lines, script::ScriptTable& table);

  void PrepareRun();
  // One step. Throws SuiteError where the stepping engine does (a query result that is no
  // whole number, a store that could not be read); the run then goes on at the next step.
  void ScriptStep();

  bool ScriptRunning() const { return running_; }
  std::int32_t CurrentLine() const { return current_line_; }
  std::uint32_t RandomState() const { return random_state_; }
  std::uint16_t VariableCount() const { return variable_count_; }
  // A variable's value, by its position from 1.
  script::Value VariableValue(std::uint16_t position) const { return slots_[position]; }
  // The first error, as the runner's box shows it, and its line (from 0, or kNoLine).
  const std::optional<std::pair<std::string, int>>& error() const { return view_.error(); }
  // The output fields as the grid shows them: label and value text, by row from 1.
  std::vector<std::pair<std::string, std::string>> OutputRows();
  // An error that ended the run from outside a step, kept like one of the step's.
  void ReportError(const std::string& text) { view_.ShowError(text); }

 private:
  bool Query(const PreparedStatement& statement);
  bool Bet(const PreparedStatement& statement);
  void Fail(const std::string& text);

  const std::vector<std::string>& lines_;
  script::ScriptTable& table_;
  HeadlessView view_;
  std::unique_ptr<PreparedScript> script_;
  bool running_ = false;
  std::int32_t current_line_ = 0;
  std::int32_t start_line_ = 0;
  std::int32_t line_count_ = 0;
  std::uint32_t random_state_ = 0;
  std::uint16_t variable_count_ = 0;
  std::vector<script::Value> slots_;
  // The value each output row showed last; formatted only when the rows are asked for.
  std::vector<std::optional<script::Value>> printed_;
};

}  // namespace velmor::runner::simulation
