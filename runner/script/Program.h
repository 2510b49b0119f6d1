#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Text.h"
#include "runner/script/Tables.h"
#include "runner/script/Value.h"

namespace velmor::script {

// What one operation of a compiled line does. The operations of a line run in the order in which
// the language tests the line's words: FIN, ABFRAGEN, SETZEN, DREHEN, RANDOM, t op x, IF, INC,
// DEC, PRINT.
enum class Instruction : std::uint8_t {
  kFin,
  kQuery,  // reads the table; target 0: the variable is missing, fail with `message` after it
  kBet,
  kSpin,
  kDraw,
  kAssign,
  kAdd,  // also INC and DEC, with the constant 1 or -1 as source
  kSubtract,
  // IF target op source THEN: on false the step ends on the line of the operation at `link`,
  // the kEndLine of its END
  kSkipUnlessEqual,
  kSkipUnlessLess,
  kSkipUnlessGreater,
  kPrint,  // the grid row `target` shows the value in `source`
  kFail,   // the step reports `message` and stops the script
  // Closes every line's operations: the step is over. The next line that does anything is the
  // line of the operation at `link`, `source` steps on (the lines between do nothing).
  kEndLine,
  // Only in the batch form: the block's lines after its first take `source` steps; when fewer
  // are left, its lines run one by one from `link`.
  kEnterBlock,
};

struct Operation {
  Instruction instruction = Instruction::kFail;
  // In the batch form, the steps of the block after this operation's line: charged when the
  // block was entered, and given back when the run leaves it early.
  std::uint8_t block_rest = 0;
  std::uint16_t target = 0;  // a variable slot, or for kPrint the output field's row
  // A value slot: a variable or a constant. kEndLine, kEnterBlock: steps. A call to the table
  // (kQuery, kBet, kSpin): the index of the same operation in the line-by-line form, where a
  // batch goes on after a call that left the table wanting a look.
  std::uint32_t source = 0;
  std::int32_t line = 0;  // the line this operation belongs to
  // kFail, kQuery: the index of a text in Message(); kEndLine, kEnterBlock and the conditions:
  // the index of an operation.
  std::uint32_t link = 0;
};
static_assert(sizeof(Operation) == 16);

// A script with its words split once and its names and numbers resolved once against the
// declarations of its run. A name that is missing becomes a failing operation at the place where
// the language reports it, and nothing of its line after it is compiled: the step ends there.
// Values live in slots: 1 .. variable count are the variables, the constants of the script
// follow; slot 0 stays unused.
//
// The operations come in two forms, in one array. Line by line, as the window steps: each line's
// operations end in kEndLine. In the batch form, lines that only their one line before leads
// to run as a block, without a kEndLine between them: a block is entered once (its steps
// charged at once) and left at its last line's kEndLine, at a failed condition (a condition
// ends its block) or, early, where a call leaves the table wanting a look.
class Program {
 public:
  // start_line: where a run wraps to after the last line. The failing operations' texts are in
  // the language of texts.
  Program(const std::vector<std::string>& lines, const VariableTable& variables,
          const OutputFieldTable& output_fields, std::int32_t start_line,
          const Texts& texts = SourceTexts());
  // The lines point into the operations.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  std::int32_t LineCount() const { return static_cast<std::int32_t>(lines_.size()) - 1; }
  // Every line's first operation, by line index; a line's last operation is kEndLine, and the
  // step after the last line (index LineCount()) has only that.
  const Operation* const* Lines() const { return lines_.data(); }
  // Where a batch enters each line: a block's kEnterBlock, or the line-by-line form.
  const Operation* const* BatchLines() const { return batch_lines_.data(); }
  const Operation* Operations() const { return operations_.data(); }
  std::uint32_t FirstConstantSlot() const { return first_constant_slot_; }
  // The constants' values, for the slots from FirstConstantSlot() on.
  const std::vector<Value>& Constants() const { return constants_; }
  const std::string& Message(std::uint32_t index) const { return messages_[index]; }

 private:
  class LineCompiler;
  void LinkLines(const std::vector<std::size_t>& starts, std::int32_t start_line);
  void BuildBatchForm(const std::vector<std::size_t>& starts);

  std::vector<Operation> operations_;
  std::vector<const Operation*> lines_;        // LineCount() + 1 entries
  std::vector<const Operation*> batch_lines_;  // as many
  std::uint32_t first_constant_slot_ = 1;
  std::vector<Value> constants_;
  std::vector<std::string> messages_;
};

}  // namespace velmor::script
