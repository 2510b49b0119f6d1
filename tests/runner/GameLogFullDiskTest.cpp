// A write that the file system cuts short, made real with a file size limit: the write that
// crosses it stores what fits and then fails with EFBIG, as on a full disk or quota.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <csignal>

#include "base/SuiteError.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/gamelog/GameLogParser.h"

namespace velmor::runner::gamelog {
namespace {

GameRecord Game(int number) {
  GameRecord game;
  game.time = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3), QTimeZone(3600));
  game.script = QStringLiteral("flat-17.cr");
  game.bets = {17, 17, 40};
  game.number = number;
  game.run = 1;
  game.reader_exit = 0;
  return game;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The limit holds for this process only as long as the object lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the end of the process
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

TEST(GameLogFullDiskTest, ShortWriteLeavesTheFileAsItWas) {
  QTemporaryDir state;
  const QString path = state.filePath(GameLogFileName(QDate(2026, 12, 14)));
  AppendGame(state.path(), Game(1));
  const QByteArray before = ReadAll(path);
  {
    const FileSizeLimit limit(before.size() + 10);  // room for part of the next line only
    EXPECT_THROW(AppendGame(state.path(), Game(2)), SuiteError);
  }
  EXPECT_EQ(ReadAll(path).toStdString(), before.toStdString());

  AppendGame(state.path(), Game(3));
  const ParsedLog parsed = ParseGameLog(ReadAll(path));
  EXPECT_EQ(parsed.skipped, 0);
  ASSERT_EQ(parsed.games.size(), 2u);
  EXPECT_EQ(parsed.games[0].number, 1);
  EXPECT_EQ(parsed.games[1].number, 3);
}

}  // namespace
}  // namespace velmor::runner::gamelog
