#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmor::script {

// What a query found once the reader had ended: read once, and handed as it is to the script
// and to everyone who follows the game.
struct QueryResult {
  // The reader's exit code: 0 a normal end, -1 not started or ended past the wait's bound. Only
  // the game log keeps it; the script goes by `stopped`.
  std::int32_t exit_code = 0;
  // The user stopped the reading (the stop key or a stop call): nothing was published, and the
  // script stops before it could take an old result.
  bool stopped = false;
  // The published number's text ("erg") as it was read after the reader ended.
  std::string text;
  // That text as the script takes it: a whole number, strictly; nullopt when it is none.
  std::optional<std::int32_t> number;
  // The reader's "run" flag beside it: "1" when it recognised a number.
  std::string found;
  // Set when the settings store refused the read: the error's text, and no text was read.
  std::optional<std::string> read_error;

  // A result with text and number from the published text.
  static QueryResult Published(std::int32_t exit_code, std::string text, std::string found = {});
};

// The table the script plays: bets, the wheel and the reading of the result. The real table is
// played on the screen; a simulated one draws its numbers itself.
class ScriptTable {
 public:
  virtual ~ScriptTable() = default;

  // Chip of value 1, then the field count times; what a field outside 0 .. 42 does is the
  // table's matter.
  virtual void PlaceBet(std::uint16_t count, std::uint16_t field) = 0;
  virtual void SpinWheel() = 0;
  // Reads the winning number; returns once the reading has ended.
  virtual QueryResult Query() = 0;
  // A reading that is no more than a number the table already holds, with no reader to run and
  // nobody to tell: the number in `number` and true. False: the table is to be read through
  // Query (the default).
  virtual bool QueryAtOnce(std::int32_t& /*number*/) { return false; }
  // Whether whoever runs the script in batches of steps must look at the table now, before the
  // next step: a batch ends after a step whose call to the table leaves this set. A table that
  // is to be looked at after every call keeps the default.
  virtual bool NeedsAttention() const { return true; }
  // A table that keeps NeedsAttention in a flag of its own may give its address, valid while
  // the table lives: a batch then reads it after each call instead of asking. Null: ask.
  virtual const bool* AttentionFlag() const { return nullptr; }
};

}  // namespace velmor::script
