#include <cmath>

#include "base/SuiteError.h"
#include "runner/script/Keywords.h"
#include "tests/script/ReferenceEngine.h"

namespace velmor::script::testing {

Value* ReferenceEngine::ResolveVariable(const WordList& words, std::size_t position) {
  const std::string_view word = words[position];
  if (word.empty()) {
    ReportError(
        messages::MissingOperand(OperandKind::kVariable, words[position - 1], LineNumber()));
    return nullptr;
  }
  const std::uint16_t found = variables_.FindVariable(OperandKey(word));
  if (found == 0) {
    ReportMissing(OperandKind::kVariable, word);
    return nullptr;
  }
  return &variables_.ValueAt(found);
}

// A word that reads as a number is that number, even when a variable of that name exists.
std::optional<Value> ReferenceEngine::EvaluateValue(const WordList& words, std::size_t position) {
  const std::string_view word = words[position];
  if (word.empty()) {
    ReportError(messages::MissingOperand(OperandKind::kValue, words[position - 1], LineNumber()));
    return std::nullopt;
  }
  if (const std::optional<Value> number = ParseNumber(word)) return number;
  const std::uint16_t found = variables_.FindVariable(OperandKey(word));
  if (found == 0) {
    ReportMissing(OperandKind::kVariable, word);
    return std::nullopt;
  }
  return variables_.ValueAt(found);
}

// The reader runs before the variable is looked up; a result that is not a whole number leaves
// the variable as it was and the script running.
bool ReferenceEngine::Query(const WordList& words) {
  const QueryResult result = table_.Query();
  // The user stopped the reader with the stop key: it published nothing, and the script stops
  // before it could take an old result.
  if (result.stopped) StopScript();
  // Stopped while the reader ran: nothing is taken.
  if (script_running_ != 1) return false;
  Value* target = ResolveVariable(words, 2);
  if (target == nullptr) return false;
  if (result.read_error) throw SuiteError(*result.read_error);
  if (!result.number) throw SuiteError(messages::InvalidInteger(result.text));
  *target = *result.number;
  return true;
}

// The nearest whole number, halves to even (2.5 bets on 2, 3.5 on 4), cut to 16 bits.
bool ReferenceEngine::Bet(const WordList& words) {
  const Value* source = ResolveVariable(words, 2);
  if (source == nullptr) return false;
  const Value nearest = std::nearbyint(*source);
  if (!std::isfinite(nearest)) {
    ReportError(messages::NoField(FormatValue(*source), LineNumber()));
    return false;
  }
  // fmod is exact, so the low 16 bits survive even for values far beyond 64 bits.
  const auto low = static_cast<std::int32_t>(std::fmod(nearest, Value{65536}));
  table_.PlaceBet(1, static_cast<std::uint16_t>(low));
  return true;
}

// The spin-pause timer switches the step timer on again after the wheel has stopped.
void ReferenceEngine::Spin() {
  table_.SpinWheel();
  view_.SetStepTimerEnabled(false);
  view_.SetSpinPauseTimerEnabled(true);
}

bool ReferenceEngine::Draw(const WordList& words) {
  Value* target = ResolveVariable(words, 2);
  if (target == nullptr) return false;
  *target = NextRandom();
  return true;
}

// t = x, t + x, t - x: the value is read before the target is looked up.
bool ReferenceEngine::Update(const WordList& words) {
  const std::optional<Value> value = EvaluateValue(words, 3);
  if (!value) return false;
  Value* target = ResolveVariable(words, 1);
  if (target == nullptr) return false;
  const std::string_view op = words[2];
  if (op == keywords::kAssign) {
    *target = *value;
  } else if (op == keywords::kAdd) {
    *target += *value;
  } else {
    *target -= *value;
  }
  return true;
}

// IF a op b THEN. An operator other than =, < and > compares nothing and lets the block run.
bool ReferenceEngine::Condition(const WordList& words) {
  const std::optional<Value> right = EvaluateValue(words, 4);
  if (!right) return false;
  const Value* left = ResolveVariable(words, 2);
  if (left == nullptr) return false;
  const std::string_view op = words[3];
  bool holds = true;
  if (op == keywords::kEqual) {
    holds = *left == *right;
  } else if (op == keywords::kLess) {
    holds = *left < *right;
  } else if (op == keywords::kGreater) {
    holds = *left > *right;
  }
  if (holds) return true;
  SkipToEnd();
  return false;
}

bool ReferenceEngine::AddToVariable(const WordList& words, Value amount) {
  Value* target = ResolveVariable(words, 2);
  if (target == nullptr) return false;
  *target += amount;
  return true;
}

// The output field shows the variable of the same key. A field without such a variable is
// reported like any missing variable rather than showing an arbitrary value.
bool ReferenceEngine::Print(const WordList& words) {
  const std::string_view word = words[2];
  if (word.empty()) {
    ReportError(messages::MissingOperand(OperandKind::kOutputField, words[1], LineNumber()));
    return false;
  }
  const std::string key = OperandKey(word);
  const std::uint16_t row = output_fields_.FindOutputField(key);
  if (row == 0) {
    ReportMissing(OperandKind::kOutputField, word);
    return false;
  }
  const std::uint16_t found = variables_.FindVariable(key);
  if (found == 0) {
    ReportMissing(OperandKind::kVariable, word);
    return false;
  }
  view_.SetGridCell(1, row, FormatValue(variables_.ValueAt(found)));
  return true;
}

}  // namespace velmor::script::testing
