#include "runner/script/ScriptEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/SuiteError.h"
#include "runner/script/Messages.h"
#include "runner/script/RandomDraw.h"

namespace velmor::script {
namespace {

// Whether the value is a whole number above -65536 and below 65536, and which, read from its
// bits: the processor's conversion would switch its rounding mode there and back. Only the
// usual encodings count (zero, or the integer bit set); any other takes the long way.
[[gnu::always_inline]] inline bool SmallWholeNumber(const Value& value, std::int32_t& whole) {
  std::uint64_t mantissa = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&mantissa, &value, sizeof mantissa);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&value) + sizeof mantissa,
              sizeof sign_exponent);
  const int exponent = (sign_exponent & 0x7fff) - 16383;
  if (exponent < 0 || exponent > 15) {
    whole = 0;
    return (sign_exponent & 0x7fff) == 0 && mantissa == 0;
  }
  // The value is mantissa * 2^(exponent - 63): whole when no bit below 2^0 is set.
  if ((mantissa >> 63) == 0 || (mantissa << (exponent + 1)) != 0) return false;
  const auto size = static_cast<std::int32_t>(mantissa >> (63 - exponent));
  whole = (sign_exponent & 0x8000) != 0 ? -size : size;
  return true;
}

// A copy of the value's bits as they are, without the 80-bit unit: its loads and stores are
// slow, and a reading of the bits soon after would wait for its store.
inline void CopyValue(Value& to, const Value& from) {
  std::memcpy(&to, &from, sizeof(Value));
}

}  // namespace

ScriptEngine::ScriptEngine(ScriptView& view, ScriptTable& table, const Texts& texts)
    : view_(view), table_(table), texts_(texts) {}

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::PrepareRun() {
  // A preparation that fails shows a box; a script left running would step on meanwhile.
  if (running_) StopScript();
  ++run_count_;
  steps_run_ = 0;
  view_.SetGridRowCount(2);
  view_.SetRunEnabled(false);
  view_.SetStopEnabled(true);
  view_.SetEditorEnabled(false);
  view_.SetEditorColour(EditorColour::kLight3D);
  const std::optional<DeclarationFault> fault = DeclareScript(view_, declarations_, texts_);
  start_line_ = current_line_ = declarations_.start_line;
  slots_.assign(std::size_t{declarations_.variables.VariableCount()} + 1, Value{0});
  const std::size_t rows = std::size_t{declarations_.output_fields.OutputFieldCount()} + 1;
  printed_values_.assign(rows, Value{0});
  printed_rows_.assign(rows, 0);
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
  program_ = std::make_unique<Program>(lines, declarations_.variables, declarations_.output_fields,
                                       start_line_, texts_);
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

void ScriptEngine::ShowPrintedValues() {
  for (std::size_t row = 1; row < printed_rows_.size(); ++row) {
    if (!printed_rows_[row]) continue;
    printed_rows_[row] = 0;
    view_.ShowPrintedValue(static_cast<int>(row), printed_values_[row]);
  }
}

std::int32_t ScriptEngine::NextStepLine() const {
  const std::int32_t next = current_line_ + 1;
  return line_count_ < next ? start_line_ : next;
}

// The one dispatch loop. Each line's operations end in kEndLine, and every handler jumps
// straight to the next operation's handler (GCC's and Clang's labels as values, which the 80-bit
// values need anyway): a jump of its own per handler is far easier for the processor to foresee
// than one shared switch. A batch runs the program's batch form, whose blocks charge their
// steps once; the window's step runs it line by line.
template <bool kWindowStep>
std::uint64_t ScriptEngine::Run(int max_steps) {
  static constexpr void* kHandlers[] = {
      &&fin,
      &&query,
      &&bet,
      &&spin,
      &&draw,
      &&assign,
      &&add,
      &&subtract,
      &&skip_unless_equal,
      &&skip_unless_less,
      &&skip_unless_greater,
      &&print,
      &&fail,
      &&end_line,
      &&enter_block,
  };
  static_assert(std::size(kHandlers) == static_cast<std::size_t>(Instruction::kEnterBlock) + 1);
#define VELMOR_DISPATCH() goto* kHandlers[static_cast<std::size_t>(op->instruction)]
#define VELMOR_NEXT()  \
  do {                 \
    ++op;              \
    VELMOR_DISPATCH(); \
  } while (false)
// After a call that left the table wanting a look, the budget is spent, so that the step ends
// the batch; a block is left for the line-by-line form, where the line's end is marked.
#define VELMOR_LOOK()                                                              \
  do {                                                                             \
    if constexpr (!kWindowStep) {                                                  \
      if (attention_flag != nullptr ? *attention_flag : table_.NeedsAttention()) { \
        attention = true;                                                          \
        budget = 0;                                                                \
        steps -= op->block_rest;                                                   \
        op = operations + op->source;                                              \
      }                                                                            \
    }                                                                              \
  } while (false)

  // The steps still allowed before the next DREHEN (each spin allows max_steps again), and the
  // steps the batch has run. In a block both count its lines up to its end.
  const std::uint32_t allowed = max_steps > 0 ? static_cast<std::uint32_t>(max_steps) : 0;
  std::uint32_t budget = allowed;
  std::uint64_t steps = 0;
  // Set after a call that left the table wanting a look.
  bool attention = false;
  const bool* const attention_flag = kWindowStep ? nullptr : table_.AttentionFlag();
  if (!running_) return 0;
  const Operation* op = nullptr;
  // The step's state lives in locals, so that it stays in registers between the calls out; the
  // line goes back to its member wherever the run leaves the loop or may be looked at.
  Value* slots = slots_.data();
  const Operation* const* lines = kWindowStep ? program_->Lines() : program_->BatchLines();
  const Operation* operations = program_->Operations();
  std::int32_t line = current_line_;
  std::int32_t line_count = line_count_;
  const std::int32_t start_line = start_line_;
  // The steps go to their member where the run leaves the loop, a throw included.
  const std::uint64_t steps_before = steps_run_;
  const auto leave = [&] {
    steps_run_ = steps_before + steps;
    return steps;
  };
  // Where the run leaves at an operation: its line, and nothing of its block after it.
  const auto leave_at = [&](const Operation& at) {
    current_line_ = at.line;
    steps -= at.block_rest;
    return leave();
  };

next_step:
  if (budget == 0) return leave();
  --budget;
  ++steps;
  if constexpr (kWindowStep) {
    if (view_.LinesRevision() != lines_revision_) {
      Compile();
      slots = slots_.data();
      lines = program_->Lines();
      operations = program_->Operations();
      line_count = line_count_;
    }
  }
  ++line;
  // The counter shows the line before the wrap: the wrapping step shows line count + 1.
  if constexpr (kWindowStep) {
    current_line_ = line;
    view_.ShowStepCounter(line);
  }
  if (line > line_count) line = start_line;
  current_line_ = line;
  op = lines[line];
  VELMOR_DISPATCH();

enter_block:
  // With fewer steps left than the block has, its lines run one by one.
  if (op->source > budget) {
    op = operations + op->link;
    VELMOR_DISPATCH();
  }
  budget -= op->source;
  steps += op->source;
  VELMOR_NEXT();

end_line:
  // The steps up to the next line that does anything, at once when the batch has room for them.
  if (op->source > budget) goto line_over;
  budget -= op->source;
  steps += op->source;
  op = operations + op->link;
  VELMOR_DISPATCH();

line_over:
  current_line_ = line = op->line;
  // A step after which the table wants to be looked at (after a spin, say) ends the batch.
  if (kWindowStep || attention) return leave();
  goto next_step;

fin:
  current_line_ = op->line;
  StopScript();
  return leave_at(*op);

query : {
  std::int32_t number = 0;
  if (op->target != 0 && table_.QueryAtOnce(number)) {
    slots[op->target] = number;
  } else {
    // The reading lets others act meanwhile, and may throw.
    current_line_ = op->line;
    steps_run_ = steps_before + steps - op->block_rest;
    if (!Query(*op)) return steps - op->block_rest;
  }
  VELMOR_LOOK();
  VELMOR_NEXT();
}

bet : {
  // Stakes are whole numbers nearly always: those need no rounding, which costs more than the
  // rest of the step.
  std::int32_t whole = 0;
  if (SmallWholeNumber(slots[op->target], whole)) {
    table_.PlaceBet(1, static_cast<std::uint16_t>(whole));
    VELMOR_LOOK();
    VELMOR_NEXT();
  }
  current_line_ = op->line;
  if (!Bet(*op)) return leave_at(*op);
  VELMOR_LOOK();
  VELMOR_NEXT();
}

spin:
  // In a batch no time passes: the wheel stops at once, so there is no spin pause to ask for.
  if constexpr (kWindowStep) {
    Spin();
  } else {
    // The rest of a block is charged already.
    budget = allowed - op->block_rest;
    table_.SpinWheel();
  }
  VELMOR_LOOK();
  VELMOR_NEXT();

draw:
  slots[op->target] = NextRandomDraw(random_state_);
  VELMOR_NEXT();

assign:
  CopyValue(slots[op->target], slots[op->source]);
  VELMOR_NEXT();

add:
  slots[op->target] += slots[op->source];
  VELMOR_NEXT();

subtract:
  slots[op->target] -= slots[op->source];
  VELMOR_NEXT();

skip_unless_equal:
  if (slots[op->target] == slots[op->source]) VELMOR_NEXT();
  goto skip;

skip_unless_less:
  if (slots[op->target] < slots[op->source]) VELMOR_NEXT();
  goto skip;

skip_unless_greater:
  if (slots[op->target] > slots[op->source]) VELMOR_NEXT();
  goto skip;

skip:
  // The condition does not hold: the step ends on the line of its END (a condition ends its
  // block, so nothing of one is left to give back).
  op = operations + op->link;
  goto end_line;

print:
  // The window shows every value at once; a batch keeps the last of each row for later.
  if constexpr (kWindowStep) {
    view_.ShowPrintedValue(op->target, slots[op->source]);
  } else {
    CopyValue(printed_values_[op->target], slots[op->source]);
    printed_rows_[op->target] = 1;
  }
  VELMOR_NEXT();

fail:
  current_line_ = op->line;
  steps -= op->block_rest;
  Fail(program_->Message(op->link));
  return leave();

#undef VELMOR_LOOK
#undef VELMOR_NEXT
#undef VELMOR_DISPATCH
}

void ScriptEngine::ScriptStep() {
  Run<true>(1);
}

std::uint64_t ScriptEngine::RunSteps(int max_steps_without_spin) {
  return Run<false>(max_steps_without_spin);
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
    Fail(program_->Message(operation.link));
    return false;
  }
  if (result.read_error) throw SuiteError(*result.read_error);
  if (!result.number) throw SuiteError(messages::InvalidInteger(result.text));
  slots_[operation.target] = *result.number;
  return true;
}

// The nearest whole number, halves to even (2.5 bets on 2, 3.5 on 4), cut to 16 bits. A whole
// number below 65536 in size takes the short way in the step's loop (SmallWholeNumber).
bool ScriptEngine::Bet(const Operation& operation) {
  const Value value = slots_[operation.target];
  const Value nearest = std::nearbyint(value);
  if (!std::isfinite(nearest)) {
    Fail(messages::NoField(FormatValue(value), std::int64_t{current_line_} + 1, texts_));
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
