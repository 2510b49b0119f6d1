#include <optional>
#include <string_view>
#include <variant>

#include "runner/script/Keywords.h"
#include "runner/script/Lexical.h"
#include "runner/script/Messages.h"
#include "runner/script/Program.h"

namespace velmor::script {
namespace {

Operation EndLine(std::int32_t line) {
  Operation end;
  end.instruction = Instruction::kEndLine;
  end.line = line;
  return end;
}

bool IsCondition(Instruction instruction) {
  return instruction == Instruction::kSkipUnlessEqual ||
         instruction == Instruction::kSkipUnlessLess ||
         instruction == Instruction::kSkipUnlessGreater;
}

bool IsTableCall(Instruction instruction) {
  return instruction == Instruction::kQuery || instruction == Instruction::kBet ||
         instruction == Instruction::kSpin;
}

}  // namespace

// Turns one line into operations, testing its words in the language's order. A new keyword
// gets its test here and its instruction's handler in the engine's dispatch.
class Program::LineCompiler {
 public:
  LineCompiler(Program& script, const VariableTable& variables,
               const OutputFieldTable& output_fields, const WordList& words, std::int32_t line,
               std::int32_t skip_to, const Texts& texts)
      : script_(script),
        variables_(variables),
        output_fields_(output_fields),
        words_(words),
        line_(line),
        line_number_(std::int64_t{line} + 1),
        skip_to_(skip_to),
        texts_(texts) {}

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
    operation.line = line_;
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
      return messages::MissingOperand(OperandKind::kVariable, words_[position - 1], line_number_,
                                      texts_);
    }
    const std::uint16_t found = variables_.FindVariable(OperandKey(word));
    if (found == 0)
      return messages::NotDeclared(OperandKind::kVariable, word, line_number_, texts_);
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
      EmitFail(messages::MissingOperand(OperandKind::kValue, words_[position - 1], line_number_,
                                        texts_));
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
  // Until the lines are linked, a condition's link is the line of its END.
  bool CompileCondition() {
    const Slot right = EvaluateValue(4);
    if (!right) return false;
    const Slot left = ResolveVariable(2);
    if (!left) return false;
    const std::string_view op = words_[3];
    const auto emit = [&](Instruction instruction) {
      Emit(instruction, static_cast<std::uint16_t>(*left), *right).link =
          static_cast<std::uint32_t>(skip_to_);
    };
    if (op == keywords::kEqual) {
      emit(Instruction::kSkipUnlessEqual);
    } else if (op == keywords::kLess) {
      emit(Instruction::kSkipUnlessLess);
    } else if (op == keywords::kGreater) {
      emit(Instruction::kSkipUnlessGreater);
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
      EmitFail(
          messages::MissingOperand(OperandKind::kOutputField, words_[1], line_number_, texts_));
      return;
    }
    const std::string key = OperandKey(word);
    const std::uint16_t row = output_fields_.FindOutputField(key);
    if (row == 0) {
      EmitFail(messages::NotDeclared(OperandKind::kOutputField, word, line_number_, texts_));
      return;
    }
    const std::uint16_t found = variables_.FindVariable(key);
    if (found == 0) {
      EmitFail(messages::NotDeclared(OperandKind::kVariable, word, line_number_, texts_));
      return;
    }
    Emit(Instruction::kPrint, row, found);
  }

  Program& script_;
  const VariableTable& variables_;
  const OutputFieldTable& output_fields_;
  const WordList& words_;
  std::int32_t line_;
  std::int64_t line_number_;
  std::int32_t skip_to_;
  const Texts& texts_;
};

Program::Program(const std::vector<std::string>& lines, const VariableTable& variables,
                 const OutputFieldTable& output_fields, std::int32_t start_line, const Texts& texts)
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
                   next_end[static_cast<std::size_t>(i) + 1], texts)
          .Compile();
    }
    operations_.push_back(EndLine(i));
  }
  // The idle step after the last line.
  starts.push_back(operations_.size());
  operations_.push_back(EndLine(line_count));
  LinkLines(starts, start_line);
  BuildBatchForm(starts);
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
    end.source = steps;
    end.link = static_cast<std::uint32_t>(starts[static_cast<std::size_t>(next)]);
  }
  for (std::size_t index = 0; index < operations_.size(); ++index) {
    Operation& operation = operations_[index];
    if (IsCondition(operation.instruction)) {
      operation.link =
          static_cast<std::uint32_t>(end_of(static_cast<std::int32_t>(operation.link)));
    } else if (IsTableCall(operation.instruction)) {
      operation.source = static_cast<std::uint32_t>(index);
    }
  }
}

// Appends the batch form behind the line-by-line one. A line joins the block of the line before
// it when that line leads to it, forwards, is no condition's END, and nothing else leads there:
// then nothing jumps into the block between its lines. A condition ends
// its block, so that a failed one leaves nothing of the block to give back.
void Program::BuildBatchForm(const std::vector<std::size_t>& starts) {
  const std::size_t line_total = starts.size();  // the lines and the idle step after them
  const std::size_t batch_start = operations_.size();
  const auto end_of = [&](std::size_t line) {
    return (line + 1 < line_total ? starts[line + 1] : batch_start) - 1;
  };
  const auto active = [&](std::size_t line) {
    return operations_[starts[line]].instruction != Instruction::kEndLine;
  };
  const auto leads_to = [&](std::size_t line) {
    return static_cast<std::size_t>(operations_[operations_[end_of(line)].link].line);
  };
  std::vector<std::uint8_t> skip_target(line_total, 0);
  for (std::size_t index = 0; index < batch_start; ++index) {
    const Operation& operation = operations_[index];
    if (IsCondition(operation.instruction)) skip_target[operations_[operation.link].line] = 1;
  }
  // The ways into each line while a batch runs on: from a line that does something, or from an
  // END that a failed condition jumps to. A line that does nothing is passed over otherwise; it
  // is entered only where a batch begins or runs short of steps, and whoever enters a block's
  // line from there runs it line by line to the block's end, which is always right.
  std::vector<int> entries(line_total, 0);
  for (std::size_t line = 0; line < line_total; ++line) {
    if (active(line) || skip_target[line]) ++entries[leads_to(line)];
  }
  std::vector<std::uint8_t> joined(line_total, 0);  // runs on in the block of the line before
  for (std::size_t line = 0; line < line_total; ++line) {
    if (!active(line) || skip_target[line] ||
        IsCondition(operations_[end_of(line) - 1].instruction)) {
      continue;
    }
    const std::size_t next = leads_to(line);
    if (next > line && active(next) && entries[next] == 1) joined[next] = 1;
  }

  constexpr std::uint32_t kLongestBlock = 255;  // steps after its first line, as block_rest holds
  std::vector<std::size_t> batch_entry(line_total, 0);  // after a block's kEnterBlock
  std::vector<std::size_t> batch_end(line_total, 0);    // a line's kEndLine, where there is one
  std::vector<std::uint32_t> block_steps(line_total, 0);
  std::vector<std::size_t> batch_lines(line_total, 0);
  const auto copy_end = [&](std::size_t line) {
    batch_end[line] = operations_.size();
    operations_.push_back(operations_[end_of(line)]);
  };
  for (std::size_t line = 0; line < line_total; ++line) {
    if (!active(line)) {
      batch_lines[line] = batch_entry[line] = operations_.size();
      copy_end(line);
      continue;
    }
    if (joined[line]) {
      batch_lines[line] = starts[line];  // entered alone, it runs line by line
      continue;
    }
    std::vector<std::size_t> block{line};
    std::vector<std::uint32_t> rest{0};  // the steps after each of the block's lines
    std::uint32_t steps = 0;
    for (std::size_t next = leads_to(line); joined[next]; next = leads_to(block.back())) {
      const std::uint32_t step = operations_[end_of(block.back())].source;
      if (steps + step > kLongestBlock) {
        joined[next] = 0;  // it begins a block of its own
        break;
      }
      steps += step;
      block.push_back(next);
      rest.push_back(steps);
    }
    Operation enter;
    enter.instruction = Instruction::kEnterBlock;
    enter.source = steps;
    enter.line = static_cast<std::int32_t>(line);
    enter.link = static_cast<std::uint32_t>(starts[line]);
    batch_lines[line] = operations_.size();
    operations_.push_back(enter);
    batch_entry[line] = operations_.size();
    block_steps[line] = steps;
    for (std::size_t i = 0; i < block.size(); ++i) {
      for (std::size_t index = starts[block[i]]; index < end_of(block[i]); ++index) {
        Operation operation = operations_[index];
        operation.block_rest = static_cast<std::uint8_t>(steps - rest[i]);
        operations_.push_back(operation);
      }
    }
    copy_end(block.back());
  }
  // The links of the batch form stay in it; a line's kEndLine that leads into a block charges
  // the block's steps with its own. The kEndLines of the line-by-line form lead into the batch
  // form too: only a batch goes on from a kEndLine (a window's step ends there), and one that
  // had to enter a line inside a block goes back to blocks where that block ends.
  for (std::size_t index = 0; index < operations_.size(); ++index) {
    Operation& operation = operations_[index];
    const bool ends_line = operation.instruction == Instruction::kEndLine;
    if (!ends_line && (index < batch_start || !IsCondition(operation.instruction))) continue;
    const auto linked_line = static_cast<std::size_t>(operations_[operation.link].line);
    if (!ends_line) {
      operation.link = static_cast<std::uint32_t>(batch_end[linked_line]);
    } else if (!joined[linked_line]) {
      operation.link = static_cast<std::uint32_t>(batch_entry[linked_line]);
      operation.source += block_steps[linked_line];
    }
  }
  lines_.reserve(line_total);
  batch_lines_.reserve(line_total);
  for (std::size_t line = 0; line < line_total; ++line) {
    lines_.push_back(operations_.data() + starts[line]);
    batch_lines_.push_back(operations_.data() + batch_lines[line]);
  }
}

}  // namespace velmor::script
