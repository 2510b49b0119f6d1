#include "runner/simulation/LogNumbers.h"

#include "base/SuiteError.h"
#include "runner/gamelog/GameLogParser.h"

namespace velmor::runner::simulation {

std::vector<int> NumbersFromGameLog(const QString& folder, QDate from, QDate to) {
  std::vector<int> numbers;
  for (const gamelog::GameRecord& game : gamelog::LoadGameLogs(folder, from).games) {
    const QDate day = game.time.date();
    if (day < from || day > to) continue;
    if (game.number && *game.number >= 0 && *game.number <= 36) numbers.push_back(*game.number);
  }
  if (numbers.empty()) {
    throw SuiteError(
        VELMOR_SOURCE("velmor::runner::simulation::LogNumbers",
                      "Im Spielprotokoll von %1 bis %2 stehen keine Zahlen."),
        {from.toString(Qt::ISODate).toStdString(), to.toString(Qt::ISODate).toStdString()});
  }
  return numbers;
}

}  // namespace velmor::runner::simulation
