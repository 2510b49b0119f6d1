#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "runner/gamelog/GameRecord.h"

namespace velmor::runner::gamelog {

struct ParsedLog {
  std::vector<GameRecord> games;  // in file order
  int skipped = 0;                // lines that are not a game: short, foreign, another encoding
};

// Reads one log file's bytes. Header lines and empty lines are passed over; every other line
// that is not a whole game is counted in skipped. Never throws.
ParsedLog ParseGameLog(const QByteArray& bytes);

// The day's files of folder from first on (all of them without first), oldest day first.
// Files that cannot be read count as nothing. stop, when given, is asked before each file:
// true ends the reading early with what was read so far.
ParsedLog LoadGameLogs(const QString& folder, std::optional<QDate> first,
                       const std::function<bool()>& stop = {});

}  // namespace velmor::runner::gamelog
