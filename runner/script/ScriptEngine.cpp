#include "runner/script/ScriptEngine.h"

#include <algorithm>
#include <cmath>

#include "base/SuiteError.h"
#include "runner/script/Messages.h"
#include "runner/script/RandomDraw.h"

namespace velmor::script {

ScriptEngine::ScriptEngine(ScriptView& view, ScriptTable& table) : view_(view), table_(table) {}

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::PrepareRun() {
  // A preparation that fails shows a box; a script left running would step on meanwhile.
  if (running_) StopScript();
  ++run_count_;
  view_.SetGridRowCount(2);
  view_.SetRunEnabled(false);
  view_.SetStopEnabled(true);
  view_.SetEditorEnabled(false);
  view_.SetEditorColour(EditorColour::kLight3D);
  const std::optional<DeclarationFault> fault = DeclareScript(view_, declarations_);
  start_line_ = current_line_ = declarations_.start_line;
  slots_.assign(std::size_t{declarations_.variables.VariableCount()} + 1, Value{0});
  if (fault) {
    // The box comes first; the script stops when the user has closed it.
    view_.ShowLineError(fault->text, fault->line);
    StopScript();
    return;
  }
  Compile();
  running_ = true;
}

// The variables keep their values; the constants are those of the lines as they are now.
void ScriptEngine::Compile() {
  lines_revision_ = view_.LinesRevision();
  std::vector<std::string> lines(static_cast<std::size_t>(std::max(view_.LineCount(), 0)));
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = view_.LineText(static_cast<int>(i));
  program_ = std::make_unique<Program>(lines, declarations_.variables, declarations_.output_fields);
  line_count_ = program_->LineCount();
  const std::vector<Value>& constants = program_->Constants();
  slots_.resize(program_->FirstConstantSlot() + constants.size());
  std::copy(constants.begin(), constants.end(),
            slots_.begin() + static_cast<std::ptrdiff_t>(program_->FirstConstantSlot()));
}

void ScriptEngine::StopScript() {
  running_ = false;
  view_.SetStopEnabled(false);
  view_.SetRunEnabled(true);
  view_.SetEditorEnabled(true);
  view_.SetEditorColour(EditorColour::kWindow);
}

std::int32_t ScriptEngine::NextStepLine() const {
  const std::int32_t next = current_line_ + 1;
  return line_count_ < next ? start_line_ : next;
}

// Inlined into the one loop that runs the steps, so that a step costs no call of its own.
[[gnu::always_inline]] inline bool ScriptEngine::RunLine() {
  bool table_called = false;
  const Program::Line& line = program_->LineAt(current_line_);
  for (const Operation* op = line.begin; op != line.end; ++op) {
    switch (op->instruction) {
      case Instruction::kFin:
        StopScript();
        return table_called;
      case Instruction::kQuery:
        if (!Query(*op)) return true;
        table_called = true;
        break;
      case Instruction::kBet: {
        table_called = true;
        // Stakes are whole numbers nearly always: those need no rounding, which costs more than
        // the rest of the step.
        const Value value = slots_[op->target];
        if (value > -65536 && value < 65536) {
          const auto whole = static_cast<std::int32_t>(value);
          if (static_cast<Value>(whole) == value) {
            table_.PlaceBet(1, static_cast<std::uint16_t>(whole));
            break;
          }
        }
        if (!Bet(*op)) return true;
        break;
      }
      case Instruction::kSpin:
        table_called = true;
        Spin();
        break;
      case Instruction::kDraw:
        slots_[op->target] = NextRandomDraw(random_state_);
        break;
      case Instruction::kAssign:
        slots_[op->target] = slots_[op->source];
        break;
      case Instruction::kAdd:
        slots_[op->target] += slots_[op->source];
        break;
      case Instruction::kSubtract:
        slots_[op->target] -= slots_[op->source];
        break;
      case Instruction::kSkipUnlessEqual:
        if (slots_[op->target] == slots_[op->source]) break;
        current_line_ = op->skip_to;
        return table_called;
      case Instruction::kSkipUnlessLess:
        if (slots_[op->target] < slots_[op->source]) break;
        current_line_ = op->skip_to;
        return table_called;
      case Instruction::kSkipUnlessGreater:
        if (slots_[op->target] > slots_[op->source]) break;
        current_line_ = op->skip_to;
        return table_called;
      case Instruction::kPrint:
        view_.ShowPrintedValue(op->target, slots_[op->source]);
        break;
      case Instruction::kFail:
        Fail(program_->Message(op->message));
        return table_called;
    }
  }
  return table_called;
}

template <bool kWindowStep>
int ScriptEngine::Run(int max_steps) {
  int steps = 0;
  while (running_ && steps < max_steps) {
    ++steps;
    if constexpr (kWindowStep) {
      if (view_.LinesRevision() != lines_revision_) Compile();
    }
    ++current_line_;
    // The counter shows the line before the wrap: the wrapping step shows line count + 1.
    if constexpr (kWindowStep) view_.ShowStepCounter(current_line_);
    if (line_count_ < current_line_) current_line_ = start_line_;
    if (RunLine()) break;
  }
  return steps;
}

void ScriptEngine::ScriptStep() {
  Run<true>(1);
}

int ScriptEngine::RunSteps(int max_steps) {
  return Run<false>(max_steps);
}

// The reader runs before the variable is looked up; a result that is not a whole number leaves
// the variable as it was and the script running.
bool ScriptEngine::Query(const Operation& operation) {
  const std::uint64_t run = run_count_;
  const QueryResult result = table_.Query();
  // The user stopped the reader: it published nothing, and the script stops before it could
  // take an old result.
  if (result.stopped) StopScript();
  // Stopped (or run anew) while the reader ran: nothing is taken.
  if (!running_ || run_count_ != run) return false;
  if (operation.target == 0) {
    Fail(program_->Message(operation.message));
    return false;
  }
  if (result.read_error) throw SuiteError(*result.read_error);
  if (!result.number) throw SuiteError(messages::InvalidInteger(result.text));
  slots_[operation.target] = *result.number;
  return true;
}

// The nearest whole number, halves to even (2.5 bets on 2, 3.5 on 4), cut to 16 bits. A whole
// number below 65536 in size takes the short way in the step's loop.
bool ScriptEngine::Bet(const Operation& operation) {
  const Value value = slots_[operation.target];
  const Value nearest = std::nearbyint(value);
  if (!std::isfinite(nearest)) {
    Fail(messages::NoField(FormatValue(value), std::int64_t{current_line_} + 1));
    return false;
  }
  // fmod is exact, so the low 16 bits survive even for values far beyond 64 bits.
  const auto low = static_cast<std::int32_t>(std::fmod(nearest, Value{65536}));
  table_.PlaceBet(1, static_cast<std::uint16_t>(low));
  return true;
}

// The spin pause switches the step timer on again after the wheel has stopped.
void ScriptEngine::Spin() {
  table_.SpinWheel();
  view_.SetStepTimerEnabled(false);
  view_.SetSpinPauseTimerEnabled(true);
}

// The script stops before the box opens, so ticks that arrive while it is open do nothing.
void ScriptEngine::Fail(const std::string& text) {
  StopScript();
  view_.ShowLineError(text, current_line_);
}

}  // namespace velmor::script
