#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/ScriptEngine.h"
#include "runner/script/Value.h"

namespace velmor::runner::simulation {

// What one statement of a prepared line does. The instructions of a line run in the order in
// which the stepping engine tests the line's words.
enum class Instruction : std::uint8_t {
  kFin,
  kQuery,  // reads the table; target 0: the variable is missing, fail with `message` after it
  kBet,
  kSpin,
  kDraw,
  kAssign,
  kAdd,  // also INC and DEC, with the constant 1 or -1 as source
  kSubtract,
  kSkipUnlessEqual,  // IF target op source THEN: on false the step ends at line `skip_to`
  kSkipUnlessLess,
  kSkipUnlessGreater,
  kPrint,  // the grid row `target` shows the value in `source`
  kFail,   // the step reports `message` and stops the script
};

struct PreparedStatement {
  Instruction instruction = Instruction::kFail;
  std::uint16_t target = 0;  // a variable slot, or for kPrint the output field's row
  std::uint32_t source = 0;  // a value slot: a variable or a constant
  std::int32_t skip_to = 0;
  std::uint32_t message = 0;  // index into Messages()
};

// A script with its words split once and its names and numbers resolved once, for a run that
// the stepping engine has prepared: the same declarations, so the same variable positions.
// Values live in slots: 1 .. variable count are the variables, the constants of the script
// follow; slot 0 stays unused.
class PreparedScript {
 public:
  PreparedScript(const std::vector<std::string>& lines, const script::ScriptEngine& prepared);

  std::int32_t LineCount() const { return static_cast<std::int32_t>(line_starts_.size()) - 2; }
  // The statements of a line; the step after the last line (index LineCount()) has none.
  const PreparedStatement* LineBegin(std::int32_t line) const {
    return statements_.data() + line_starts_[static_cast<std::size_t>(line)];
  }
  const PreparedStatement* LineEnd(std::int32_t line) const {
    return statements_.data() + line_starts_[static_cast<std::size_t>(line) + 1];
  }
  // Every slot's value at the start of a run: variables 0, constants their number.
  const std::vector<script::Value>& InitialSlots() const { return slots_; }
  const std::string& Message(std::uint32_t index) const { return messages_[index]; }

 private:
  class LineCompiler;

  std::vector<PreparedStatement> statements_;
  std::vector<std::uint32_t> line_starts_;  // LineCount() + 2 entries
  std::vector<script::Value> slots_;
  std::vector<std::string> messages_;
};

}  // namespace velmor::runner::simulation
