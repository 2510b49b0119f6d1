#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/script/Preparation.h"
#include "runner/script/Program.h"
#include "runner/script/ScriptTable.h"
#include "runner/script/ScriptView.h"
#include "runner/script/Value.h"

namespace velmor::script {

// The interpreter of the betting-script language: Run compiles the view's lines once (words
// split, names resolved, numbers read) and every step then runs one compiled line through one
// dispatch loop. The runner window steps it once a tick; the simulation runs many steps a call,
// through the same loop. It reaches the world only through its view and its table.
class ScriptEngine {
 public:
  // The error boxes speak the language of texts.
  ScriptEngine(ScriptView& view, ScriptTable& table, const Texts& texts = SourceTexts());
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Run: declares the variables and output fields, finds BEGIN, checks the IF/END balance,
  // compiles the lines and starts; a running script is stopped first.
  void PrepareRun();
  // Stop, also called by FIN and on every error.
  void StopScript();
  // One step, as a tick of the window runs it: the step counter shown, the lines compiled again
  // when the view's lines have changed. Throws SuiteError when the reader's result is not a
  // whole number ("'%s' is not a valid integer value") or could not be read; the run then goes
  // on at the next step.
  void ScriptStep();
  // Many steps without the step counter, for a view whose lines stay as they were: until a
  // step's call to the table leaves it needing attention, the script stops, or
  // max_steps_without_spin steps have run since the last DREHEN (or the start). No time passes
  // in a batch: a spin asks the view for no pause. Returns the steps run (a step that throws
  // counts, as in ScriptStep). PRINT's values are kept until ShowPrintedValues hands the last
  // of each row to the view.
  std::uint64_t RunSteps(int max_steps_without_spin);
  void ShowPrintedValues();
  // The steps since Run, the one that threw included.
  std::uint64_t StepsRun() const { return steps_run_; }

  bool ScriptRunning() const { return running_; }
  std::int32_t CurrentLine() const { return current_line_; }
  std::int32_t StartLine() const { return start_line_; }
  // The index of the line that the next step will run (one past the last line on the idle
  // step before the wrap).
  std::int32_t NextStepLine() const;
  std::uint32_t RandomState() const { return random_state_; }

  // The variables of the last Run, at positions 1 .. VariableCount() in declaration order.
  std::uint16_t VariableCount() const { return declarations_.variables.VariableCount(); }
  const std::string& VariableName(std::uint16_t position) const {
    return declarations_.variables.NameAt(position);
  }
  Value VariableValue(std::uint16_t position) const { return slots_[position]; }
  // A variable's position by its case-folded key; 0 when there is none.
  std::uint16_t FindVariable(std::string_view key) const {
    return declarations_.variables.FindVariable(key);
  }
  // The output fields of the last Run; a field's position is its grid row.
  const OutputFieldTable& OutputFields() const { return declarations_.output_fields; }

 private:
  template <bool kWindowStep>
  std::uint64_t Run(int max_steps);
  void Compile();
  bool Query(const Operation& operation);
  bool Bet(const Operation& operation);
  void Spin();
  void Fail(const std::string& text);

  ScriptView& view_;
  ScriptTable& table_;
  const Texts& texts_;
  bool running_ = false;
  std::int32_t current_line_ = 0;
  std::int32_t start_line_ = 0;
  std::int32_t line_count_ = 0;
  std::uint32_t random_state_ = 0;  // never reset: the draws go on across runs
  // Counts the Runs: a Run that came while the reader ran (its wait lets events through) must
  // not find the step of the run before it going on with a program that is gone.
  std::uint64_t run_count_ = 0;
  std::uint64_t lines_revision_ = 0;
  std::uint64_t steps_run_ = 0;
  std::unique_ptr<Program> program_;
  std::vector<Value> slots_{Value{0}};
  // By output row: the value a batch printed last, and whether it still has to be shown.
  std::vector<Value> printed_values_;
  std::vector<std::uint8_t> printed_rows_;
  Declarations declarations_;
};

}  // namespace velmor::script
