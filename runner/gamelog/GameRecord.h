#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace velmor::runner::gamelog {

// One game as the log keeps it: one spin, the bets placed since the spin before it, and what
// the first reading after it gave.
struct GameRecord {
  QDateTime time;                  // the spin, with the local offset
  QString script;                  // the script's file name; empty for a script never saved
  std::vector<int> bets;           // field numbers 0 .. 42 (or what the script gave), one per chip
  std::optional<int> number;       // as the script took it: 0 .. 36, 255 for none; empty: no number
  std::optional<int> run;          // the reader's run flag next to it
  std::optional<int> reader_exit;  // empty: no reading followed the spin
};

// The first line of every log file.
inline constexpr char kGameLogHeader[] = "time,script,bets,number,run,reader_exit";

}  // namespace velmor::runner::gamelog
