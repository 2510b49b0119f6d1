#include <optional>
#include <string_view>
#include <variant>

#include "runner/script/Keywords.h"
#include "runner/script/Lexical.h"
#include "runner/script/Messages.h"
#include "runner/script/Program.h"

namespace velmor::script {
namespace {

Operation EndLine() {
  Operation end;
  end.instruction = Instruction::kEndLine;
  return end;
}

}  // namespace

// Turns one line into operations, testing its words in the language's order. A new keyword
// gets its test here and its instruction's handler in the engine's dispatch.
class Program::LineCompiler {
 public:
  LineCompiler(Program& script, const VariableTable& variables,
               const OutputFieldTable& output_fields, const WordList& words, std::int32_t line,
               std::int32_t skip_to)
      : script_(script),
        variables_(variables),
        output_fields_(output_fields),
        words_(words),
        line_number_(std::int64_t{line} + 1),
        skip_to_(skip_to) {}

  void Compile() {
    const std::string_view w1 = words_[1];
    const std::string_view w2 = words_[2];
    if (w1 == keywords::kComment) return;
    if (IsKeyword(w1, keywords::kFin)) {
      Emit(Instruction::kFin);
      return;
    }
    if (IsKeyword(w1, keywords::kQuery) && !CompileQuery()) return;
    if (IsKeyword(w1, keywords::kBet) && !CompileOnVariable(Instruction::kBet)) return;
    if (IsKeyword(w1, keywords::kSpin)) Emit(Instruction::kSpin);
    if (IsKeyword(w1, keywords::kRandom) && !CompileOnVariable(Instruction::kDraw)) return;
    if ((w2 == keywords::kAssign || w2 == keywords::kAdd || w2 == keywords::kSubtract) &&
        !CompileUpdate()) {
      return;
    }
    if (IsKeyword(w1, keywords::kIf) &&
        IsKeyword(words_[keywords::kThenPosition], keywords::kThen) && !CompileCondition()) {
      return;
    }
    if (IsKeyword(w1, keywords::kInc) && !CompileIncrement(1)) return;
    if (IsKeyword(w1, keywords::kDec) && !CompileIncrement(-1)) return;
    if (IsKeyword(w1, keywords::kPrint)) CompilePrint();
  }

 private:
  // A resolved operand is a slot; a failed one has emitted its failing operation.
  using Slot = std::optional<std::uint32_t>;

  Operation& Emit(Instruction instruction, std::uint16_t target = 0, std::uint32_t source = 0) {
    Operation operation;
    operation.instruction = instruction;
    operation.target = target;
    operation.source = source;
    operation.skip_to = skip_to_;
    script_.operations_.push_back(operation);
    return script_.operations_.back();
  }

  std::uint32_t AddMessage(std::string text) {
    script_.messages_.push_back(std::move(text));
    return static_cast<std::uint32_t>(script_.messages_.size() - 1);
  }

  void EmitFail(std::string text) { Emit(Instruction::kFail).link = AddMessage(std::move(text)); }

  std::uint32_t AddConstant(Value value) {
    script_.constants_.push_back(value);
    return script_.first_constant_slot_ + static_cast<std::uint32_t>(script_.constants_.size() - 1);
  }

  // What ResolveVariable reports for the word at `position`, or the variable's slot.
  std::variant<std::uint32_t, std::string> LookUpVariable(std::size_t position) const {
    const std::string_view word = words_[position];
    if (word.empty()) {
      return messages::MissingOperand(OperandKind::kVariable, words_[position - 1], line_number_);
    }
    const std::uint16_t found = variables_.FindVariable(OperandKey(word));
    if (found == 0) return messages::NotDeclared(OperandKind::kVariable, word, line_number_);
    return std::uint32_t{found};
  }

  Slot ResolveVariable(std::size_t position) {
    auto found = LookUpVariable(position);
    if (auto* text = std::get_if<std::string>(&found)) {
      EmitFail(std::move(*text));
      return std::nullopt;
    }
    return std::get<std::uint32_t>(found);
  }

  // A word that reads as a number is that number, even when a variable of that name exists.
  Slot EvaluateValue(std::size_t position) {
    const std::string_view word = words_[position];
    if (word.empty()) {
      EmitFail(messages::MissingOperand(OperandKind::kValue, words_[position - 1], line_number_));
      return std::nullopt;
    }
    if (const std::optional<Value> number = ParseNumber(word)) return AddConstant(*number);
    return ResolveVariable(position);
  }

  // The table is read before the name is looked up, so a missing name fails after the query.
  bool CompileQuery() {
    auto found = LookUpVariable(2);
    if (auto* text = std::get_if<std::string>(&found)) {
      Emit(Instruction::kQuery).link = AddMessage(std::move(*text));
      return false;
    }
    Emit(Instruction::kQuery, static_cast<std::uint16_t>(std::get<std::uint32_t>(found)));
    return true;
  }

  bool CompileOnVariable(Instruction instruction) {
    const Slot target = ResolveVariable(2);
    if (!target) return false;
    Emit(instruction, static_cast<std::uint16_t>(*target));
    return true;
  }

  // t = x, t + x, t - x: the value is read before the target is looked up.
  bool CompileUpdate() {
    const Slot value = EvaluateValue(3);
    if (!value) return false;
    const Slot target = ResolveVariable(1);
    if (!target) return false;
    const std::string_view op = words_[2];
    const Instruction instruction = op == keywords::kAssign ? Instruction::kAssign
                                    : op == keywords::kAdd  ? Instruction::kAdd
                                                            : Instruction::kSubtract;
    Emit(instruction, static_cast<std::uint16_t>(*target), *value);
    return true;
  }

  // An operator other than =, < and > compares nothing: the block runs, nothing is emitted.
  bool CompileCondition() {
    const Slot right = EvaluateValue(4);
    if (!right) return false;
    const Slot left = ResolveVariable(2);
    if (!left) return false;
    const std::string_view op = words_[3];
    if (op == keywords::kEqual) {
      Emit(Instruction::kSkipUnlessEqual, static_cast<std::uint16_t>(*left), *right);
    } else if (op == keywords::kLess) {
      Emit(Instruction::kSkipUnlessLess, static_cast<std::uint16_t>(*left), *right);
    } else if (op == keywords::kGreater) {
      Emit(Instruction::kSkipUnlessGreater, static_cast<std::uint16_t>(*left), *right);
    }
    return true;
  }

  bool CompileIncrement(int amount) {
    const Slot target = ResolveVariable(2);
    if (!target) return false;
    Emit(Instruction::kAdd, static_cast<std::uint16_t>(*target), AddConstant(amount));
    return true;
  }

  void CompilePrint() {
    const std::string_view word = words_[2];
    if (word.empty()) {
      EmitFail(messages::MissingOperand(OperandKind::kOutputField, words_[1], line_number_));
      return;
    }
    const std::string key = OperandKey(word);
    const std::uint16_t row = output_fields_.FindOutputField(key);
    if (row == 0) {
      EmitFail(messages::NotDeclared(OperandKind::kOutputField, word, line_number_));
      return;
    }
    const std::uint16_t found = variables_.FindVariable(key);
    if (found == 0) {
      EmitFail(messages::NotDeclared(OperandKind::kVariable, word, line_number_));
      return;
    }
    Emit(Instruction::kPrint, row, found);
  }

  Program& script_;
  const VariableTable& variables_;
  const OutputFieldTable& output_fields_;
  const WordList& words_;
  std::int64_t line_number_;
  std::int32_t skip_to_;
};

Program::Program(const std::vector<std::string>& lines, const VariableTable& variables,
                 const OutputFieldTable& output_fields, std::int32_t start_line)
    : first_constant_slot_(std::uint32_t{variables.VariableCount()} + 1) {
  const auto line_count = static_cast<std::int32_t>(lines.size());

  // A condition that fails ends the step on the first END after its line, or just past the
  // last line when there is none (blocks do not nest); found once, from the end.
  std::vector<std::int32_t> next_end(lines.size() + 1, line_count);
  for (std::int32_t i = line_count - 1; i >= 0; --i) {
    const bool is_end =
        IsKeyword(SplitWords(lines[static_cast<std::size_t>(i)], ' ')[1], keywords::kEnd);
    next_end[static_cast<std::size_t>(i)] = is_end ? i : next_end[static_cast<std::size_t>(i) + 1];
  }

  std::vector<std::size_t> starts;
  starts.reserve(lines.size() + 1);
  for (std::int32_t i = 0; i < line_count; ++i) {
    starts.push_back(operations_.size());
    const std::string& text = lines[static_cast<std::size_t>(i)];
    // A line shorter than two bytes is passed over.
    if (text.size() >= keywords::kShortestLine) {
      const WordList words = SplitWords(text, ' ');
      LineCompiler(*this, variables, output_fields, words, i,
                   next_end[static_cast<std::size_t>(i) + 1])
          .Compile();
    }
    operations_.push_back(EndLine());
  }
  // The idle step after the last line.
  starts.push_back(operations_.size());
  operations_.push_back(EndLine());
  LinkLines(starts, start_line);
  lines_.reserve(starts.size());
  for (std::size_t start : starts) lines_.push_back(operations_.data() + start);
}

// Each line's kEndLine learns which line the steps after it reach first that does anything, and
// a condition learns where the kEndLine of its END is, so that a run of many steps goes from
// line to line without passing through the lines that do nothing. A run whose lines all do
// nothing goes on line by line.
void Program::LinkLines(const std::vector<std::size_t>& starts, std::int32_t start_line) {
  const auto line_count = static_cast<std::int32_t>(starts.size()) - 1;
  const auto end_of = [&](std::int32_t line) {
    const std::size_t after =
        line < line_count ? starts[static_cast<std::size_t>(line) + 1] : operations_.size();
    return after - 1;
  };
  const auto idle = [&](std::int32_t line) {
    return operations_[starts[static_cast<std::size_t>(line)]].instruction == Instruction::kEndLine;
  };
  const auto following = [&](std::int32_t line) {
    return line + 1 > line_count ? start_line : line + 1;
  };
  for (std::int32_t line = 0; line <= line_count; ++line) {
    std::int32_t next = following(line);
    std::uint32_t steps = 1;
    while (idle(next) && steps <= static_cast<std::uint32_t>(line_count) + 1) {
      next = following(next);
      ++steps;
    }
    if (idle(next)) {
      next = following(line);
      steps = 1;
    }
    Operation& end = operations_[end_of(line)];
    end.skip_to = next;
    end.source = steps;
    end.link = static_cast<std::uint32_t>(starts[static_cast<std::size_t>(next)]);
  }
  for (Operation& operation : operations_) {
    switch (operation.instruction) {
      case Instruction::kSkipUnlessEqual:
      case Instruction::kSkipUnlessLess:
      case Instruction::kSkipUnlessGreater:
        operation.link = static_cast<std::uint32_t>(end_of(operation.skip_to));
        break;
      default:
        break;
    }
  }
}

}  // namespace velmor::script
