// A year of games read back for the history window "Alle": 365 day files of 69 games each
// (25,185 lines), parsed into records; the window reads this on a worker thread.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "runner/gamelog/GameLogFile.h"
#include "runner/gamelog/GameLogParser.h"

namespace {

namespace gamelog = velmor::runner::gamelog;

constexpr int kDays = 365;
constexpr int kGamesPerDay = 69;

void WriteYear(const QString& folder) {
  const QDate first(2025, 1, 1);
  for (int day = 0; day < kDays; ++day) {
    const QDate date = first.addDays(day);
    QByteArray bytes = QByteArray(gamelog::kGameLogHeader) + '\n';
    for (int i = 0; i < kGamesPerDay; ++i) {
      gamelog::GameRecord game;
      // Games are 20 seconds apart, so the last of a day is at 10:22:40 and stays within the date
      // its file is named after.
      game.time = QDateTime(date, QTime(10, 0).addSecs(i * 20), QTimeZone(3600));
      game.script = QStringLiteral("Martingale, \"neu\".cr");
      game.bets = {17, 17, 40, (day + i) % 37};
      // A remainder of 37 is stored as 255, and such a game gets run 0: on day 0 that is game 37,
      // on day 1 game 30.
      game.number = (day * 7 + i) % 38 == 37 ? 255 : (day * 7 + i) % 38;
      game.run = *game.number == 255 ? 0 : 1;
      game.reader_exit = 0;
      bytes += gamelog::FormatGameLine(game);
    }
    QFile file(QDir(folder).filePath(gamelog::GameLogFileName(date)));
    // Stops the whole program, so that a year with gaps is not measured.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  }
}

void ReadAYearOfGames(benchmark::State& state) {
  QTemporaryDir folder;
  WriteYear(folder.path());
  std::size_t games = 0;
  for (auto _ : state) {
    const gamelog::ParsedLog log = gamelog::LoadGameLogs(folder.path(), std::nullopt);
    games = log.games.size();
    benchmark::DoNotOptimize(games);
  }
  // Header lines must not count as games: the files hold 365 * 70 lines, but 25,185 records are
  // expected.
  if (games != static_cast<std::size_t>(kDays * kGamesPerDay)) state.SkipWithError("games lost");
  state.counters["lines"] = static_cast<double>(games);
}
// Reading may use several threads, so CPU time is taken for the whole process and wall time
// decides the number of passes.
BENCHMARK(ReadAYearOfGames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
