#include "runner/simulation/PreparedEngine.h"

#include <cmath>

#include "base/SuiteError.h"
#include "runner/script/Messages.h"
#include "runner/script/RandomDraw.h"

namespace velmor::runner::simulation {

using script::Value;

PreparedEngine::PreparedEngine(const std::vector<std::string>& lines, script::ScriptTable& table)
    : lines_(lines), table_(table), view_(lines) {}

void PreparedEngine::PrepareRun() {
  // The preparation never reaches the table; its grid labels and errors land in the view.
  script::ScriptEngine preparation(view_, table_);
  preparation.PrepareRun();
  script_ = std::make_unique<PreparedScript>(lines_, preparation);
  running_ = preparation.ScriptRunning();
  current_line_ = preparation.CurrentLine();
  start_line_ = preparation.StartLine();
  line_count_ = script_->LineCount();
  variable_count_ = preparation.Variables().VariableCount();
  slots_ = script_->InitialSlots();
  printed_.assign(std::size_t{preparation.OutputFields().OutputFieldCount()} + 1, std::nullopt);
}

void PreparedEngine::ScriptStep() {
  if (!running_) return;
  ++current_line_;
  if (line_count_ < current_line_) current_line_ = start_line_;
  const PreparedStatement* const end = script_->LineEnd(current_line_);
  for (const PreparedStatement* s = script_->LineBegin(current_line_); s != end; ++s) {
    switch (s->instruction) {
      case Instruction::kFin:
        running_ = false;
        return;
      case Instruction::kQuery:
        if (!Query(*s)) return;
        break;
      case Instruction::kBet:
        if (!Bet(*s)) return;
        break;
      case Instruction::kSpin:
        table_.SpinWheel();
        break;
      case Instruction::kDraw:
        slots_[s->target] = script::NextRandomDraw(random_state_);
        break;
      case Instruction::kAssign:
        slots_[s->target] = slots_[s->source];
        break;
      case Instruction::kAdd:
        slots_[s->target] += slots_[s->source];
        break;
      case Instruction::kSubtract:
        slots_[s->target] -= slots_[s->source];
        break;
      case Instruction::kSkipUnlessEqual:
        if (slots_[s->target] == slots_[s->source]) break;
        current_line_ = s->skip_to;
        return;
      case Instruction::kSkipUnlessLess:
        if (slots_[s->target] < slots_[s->source]) break;
        current_line_ = s->skip_to;
        return;
      case Instruction::kSkipUnlessGreater:
        if (slots_[s->target] > slots_[s->source]) break;
        current_line_ = s->skip_to;
        return;
      case Instruction::kPrint:
        printed_[s->target] = slots_[s->source];
        break;
      case Instruction::kFail:
        Fail(script_->Message(s->message));
        return;
    }
  }
}

bool PreparedEngine::Query(const PreparedStatement& statement) {
  const script::QueryResult result = table_.Query();
  if (result.stopped) running_ = false;
  if (!running_) return false;
  if (statement.target == 0) {
    Fail(script_->Message(statement.message));
    return false;
  }
  if (result.read_error) throw SuiteError(*result.read_error);
  if (!result.number) throw SuiteError(script::messages::InvalidInteger(result.text));
  slots_[statement.target] = *result.number;
  return true;
}

// As the stepping engine: the nearest whole number, halves to even, cut to 16 bits.
bool PreparedEngine::Bet(const PreparedStatement& statement) {
  const Value value = slots_[statement.target];
  const Value nearest = std::nearbyint(value);
  if (!std::isfinite(nearest)) {
    Fail(script::messages::NoField(script::FormatValue(value), std::int64_t{current_line_} + 1));
    return false;
  }
  // fmod returns a value below 65536 in size unchanged; only larger ones need it.
  const Value low = std::fabs(nearest) < 65536 ? nearest : std::fmod(nearest, Value{65536});
  table_.PlaceBet(1, static_cast<std::uint16_t>(static_cast<std::int32_t>(low)));
  return true;
}

void PreparedEngine::Fail(const std::string& text) {
  running_ = false;
  view_.ShowLineError(text, current_line_);
}

std::vector<std::pair<std::string, std::string>> PreparedEngine::OutputRows() {
  for (std::size_t row = 1; row < printed_.size(); ++row) {
    if (printed_[row]) {
      view_.SetGridCell(1, static_cast<int>(row), script::FormatValue(*printed_[row]));
    }
  }
  return view_.OutputRows();
}

}  // namespace velmor::runner::simulation
