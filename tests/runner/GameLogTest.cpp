#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "base/SuiteError.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/gamelog/GameLogParser.h"
#include "runner/gamelog/NumberStats.h"

namespace velmor::runner::gamelog {
namespace {

QDateTime At(int offset_seconds) {
  return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3), QTimeZone(offset_seconds));
}

GameRecord Game(std::vector<int> bets, std::optional<int> number) {
  GameRecord game;
  game.time = At(3600);
  game.script = QStringLiteral("flat-17.cr");
  game.bets = std::move(bets);
  game.number = number;
  if (number) game.run = *number == 255 ? 0 : 1;
  game.reader_exit = 0;
  return game;
}

TEST(GameLogFormatTest, LinesKeepOffsetsAndQuoteTheScriptName) {
  EXPECT_EQ(FormatLogTime(At(3600)), "2026-12-14T09:05:03+01:00");
  EXPECT_EQ(FormatLogTime(At(-(3 * 3600 + 1800))), "2026-12-14T09:05:03-03:30");
  EXPECT_EQ(FormatLogTime(At(0)), "2026-12-14T09:05:03+00:00");
  EXPECT_EQ(FormatGameLine(Game({17, 17, 40}, 17)),
            "2026-12-14T09:05:03+01:00,flat-17.cr,17 17 40,17,1,0\n");
  GameRecord odd = Game({}, std::nullopt);
  odd.script = QStringLiteral("a,\"b\"\nc.cr");
  odd.reader_exit.reset();
  EXPECT_EQ(FormatGameLine(odd), "2026-12-14T09:05:03+01:00,\"a,\"\"b\"\"\\x0Ac.cr\",,,,\n");
}

// A script name is the user's text: a spreadsheet must show it as text, and no character in
// it may end the line; the own reader gives back the very name.
TEST(GameLogFormatTest, ScriptNamesStayTextOnOneLine) {
  const QString names[] = {
      QStringLiteral("=HYPERLINK(\"http://x.example\",\"klick\").cr"),
      QStringLiteral("+1.cr"),
      QStringLiteral("-2+3.cr"),
      QStringLiteral("@SUMME(A1).cr"),
      QStringLiteral("'schon.cr"),
      QStringLiteral("''.cr"),
      QStringLiteral("zwei\nZeilen.cr"),
      QStringLiteral("\r\n.cr"),
      QStringLiteral("\t=1.cr"),
      QStringLiteral("ende\r"),
      QString(QChar(0x7f)) + QStringLiteral("=a.cr"),
      QStringLiteral("back\\slash\\x41.cr"),
      QStringLiteral("\\"),
      QStringLiteral("Wetten, \"Übung\" = 1.cr"),
      QStringLiteral("a=b.cr"),
      QString(),
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    GameRecord game = Game({17}, 17);
    game.script = name;
    const QByteArray line = FormatGameLine(game);
    ASSERT_TRUE(line.endsWith('\n'));
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
      EXPECT_FALSE(static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7f) << i;
    // What a spreadsheet sees at the start of the cell, after the quote if there is one.
    QByteArray cell = line.mid(line.indexOf(',') + 1);
    if (cell.startsWith('"')) cell.remove(0, 1);
    EXPECT_FALSE(!cell.isEmpty() && QByteArray("=+-@").contains(cell[0])) << line.toStdString();

    const ParsedLog parsed = ParseGameLog(line);
    ASSERT_EQ(parsed.games.size(), 1u);
    EXPECT_EQ(parsed.skipped, 0);
    EXPECT_EQ(parsed.games[0].script, name);
  }
}

// Lines written before names were guarded read as they always did.
TEST(GameLogParserTest, ReadsOldLines) {
  const ParsedLog parsed = ParseGameLog(
      "2026-12-14T09:05:03+01:00,flat-17.cr,17,17,1,0\n"
      "2026-12-14T09:05:03+01:00,\"a,\"\"b\"\".cr\",17,17,1,0\n"
      "2026-12-14T09:05:03+01:00,C:x.cr,17,17,1,0\n");
  ASSERT_EQ(parsed.games.size(), 3u);
  EXPECT_EQ(parsed.games[0].script, QStringLiteral("flat-17.cr"));
  EXPECT_EQ(parsed.games[1].script, QStringLiteral("a,\"b\".cr"));
  EXPECT_EQ(parsed.games[2].script, QStringLiteral("C:x.cr"));
}

TEST(GameLogFormatTest, WhatIsWrittenReadsBackTheSame) {
  GameRecord game = Game({0, 36, 42, 65535}, 255);
  game.script = QStringLiteral("Wetten, \"Übung\".cr");
  game.reader_exit = -1;
  const ParsedLog parsed = ParseGameLog(QByteArray(kGameLogHeader) + '\n' + FormatGameLine(game));
  ASSERT_EQ(parsed.games.size(), 1u);
  EXPECT_EQ(parsed.skipped, 0);
  const GameRecord& back = parsed.games[0];
  EXPECT_EQ(back.time, game.time);
  EXPECT_EQ(back.time.offsetFromUtc(), 3600);
  EXPECT_EQ(back.script, game.script);
  EXPECT_EQ(back.bets, game.bets);
  EXPECT_EQ(back.number, game.number);
  EXPECT_EQ(back.run, game.run);
  EXPECT_EQ(back.reader_exit, game.reader_exit);
}

TEST(GameLogFileTest, MakesTheFolderWritesTheHeaderOnceAndAppends) {
  QTemporaryDir state;
  const QString folder = state.filePath(QStringLiteral("deep/velmor2"));
  AppendGame(folder, Game({1}, 1));
  AppendGame(folder, Game({2}, 3));
  QFile file(QDir(folder).filePath(QStringLiteral("games-2026-12-14.csv")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            "time,script,bets,number,run,reader_exit\n"
            "2026-12-14T09:05:03+01:00,flat-17.cr,1,1,1,0\n"
            "2026-12-14T09:05:03+01:00,flat-17.cr,2,3,1,0\n");
  // Owner-only, the parent it had to make as well.
  for (const QString& made : {folder, state.filePath(QStringLiteral("deep"))})
    EXPECT_EQ(QFile::permissions(made) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << made.toStdString();

  QFile(state.filePath(QStringLiteral("blocker"))).open(QIODevice::WriteOnly);
  EXPECT_THROW(AppendGame(state.filePath(QStringLiteral("blocker/velmor2")), Game({}, 0)),
               SuiteError);
}

// A line cut short earlier (a crash, a full disk in an older version) stays one damaged line:
// the next game starts on a line of its own.
TEST(GameLogFileTest, NextGameStartsOnAFreshLine) {
  QTemporaryDir state;
  {
    QFile file(state.filePath(QStringLiteral("games-2026-12-14.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kGameLogHeader) + "\n" + FormatGameLine(Game({1}, 1)) +
               "2026-12-14T09:05:03+01:00,flat");
  }
  AppendGame(state.path(), Game({2}, 2));
  QFile file(state.filePath(QStringLiteral("games-2026-12-14.csv")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const ParsedLog parsed = ParseGameLog(file.readAll());
  EXPECT_EQ(parsed.skipped, 1);
  ASSERT_EQ(parsed.games.size(), 2u);
  EXPECT_EQ(parsed.games[1].number, 2);
}

// Lines that are not a game are skipped and counted; the good lines around them stay.
TEST(GameLogParserTest, SkipsAndCountsDamagedLines) {
  const char* const bad[] = {
      "2026-12-14T09:05:03+01:00,a.cr,17,17,1",         // short
      "2026-12-14T09:05:03+01:00,a.cr,17,17,1,0,7",     // long
      "2026-12-14T09:05",                               // cut off mid-write
      "Hallo Welt",                                     // foreign text
      "14.12.2026 09:05,a.cr,17,17,1,0",                // another time format
      "2026-12-14T09:05:03+01:00,a.cr,17 x,17,1,0",     // a bet that is no number
      "2026-12-14T09:05:03+01:00,a.cr,-1,17,1,0",       // a bet below 0
      "2026-12-14T09:05:03+01:00,a.cr,17,1x,1,0",       // a number that is no number
      "2026-12-14T09:05:03+01:00,a.cr,17,17,2,0",       // run neither 0 nor 1
      "2026-12-14T09:05:03+01:00,a.cr,17,17,1,0x1",     // exit code not decimal
      "2026-12-14T09:05:03+01:00,\"a.cr,17,17,1,0",     // quote left open
      "2026-12-14T09:05:03+01:00,\"a\"b.cr,17,17,1,0",  // text after a quote
      "2026-13-14T09:05:03+01:00,a.cr,17,17,1,0",       // no 13th month
  };
  const QByteArray good = "2026-12-14T09:05:03+01:00,a.cr,17,17,1,0";
  QByteArray text = "\xEF\xBB\xBF" + QByteArray(kGameLogHeader) + "\r\n";
  for (const char* line : bad) text += good + "\r\n" + line + "\n";
  text += QByteArray(
      "\xff\xfe"
      "2\0"
      "0\0\n",
      7);               // UTF-16
  text += "\n" + good;  // no line end after the last
  const ParsedLog parsed = ParseGameLog(text);
  EXPECT_EQ(parsed.skipped, static_cast<int>(std::size(bad)) + 1);
  EXPECT_EQ(parsed.games.size(), std::size(bad) + 1);
  for (const GameRecord& game : parsed.games) EXPECT_EQ(game.number, 17);
}

// The number is what the script took: a whole number that another program wrote into the
// result reads back as it was logged, and the statistics leave it out.
TEST(GameLogParserTest, KeepsAnyWholeNumberTheScriptTook) {
  const ParsedLog parsed = ParseGameLog(QByteArray(kGameLogHeader) +
                                        "\n2026-12-14T09:05:03+01:00,a.cr,17,37,1,0\n"
                                        "2026-12-14T09:05:04+01:00,a.cr,17,-4,1,0\n");
  EXPECT_EQ(parsed.skipped, 0);
  ASSERT_EQ(parsed.games.size(), 2u);
  EXPECT_EQ(parsed.games[0].number, 37);
  EXPECT_EQ(parsed.games[1].number, -4);
  const NumberStats stats = CountNumbers(parsed.games);
  EXPECT_EQ(stats.games, 0);
}

TEST(GameLogParserTest, LoadsTheDaysFromTheFirstOn) {
  QTemporaryDir folder;
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write("games-2026-12-12.csv", "2026-12-12T10:00:00+01:00,a.cr,1,1,1,0\n");
  write("games-2026-12-14.csv", "2026-12-14T10:00:00+01:00,a.cr,2,2,1,0\nkaputt\n");
  write("games-2026-12-13.csv.bak", "2026-12-13T10:00:00+01:00,a.cr,3,3,1,0\n");
  write("notes.txt", "nothing\n");
  EXPECT_EQ(LoadGameLogs(folder.path(), std::nullopt).games.size(), 2u);
  const ParsedLog recent = LoadGameLogs(folder.path(), QDate(2026, 12, 13));
  ASSERT_EQ(recent.games.size(), 1u);
  EXPECT_EQ(recent.games[0].number, 2);
  EXPECT_EQ(recent.skipped, 1);
  EXPECT_TRUE(LoadGameLogs(folder.filePath(QStringLiteral("missing")), std::nullopt).games.empty());
}

TEST(NumberStatsTest, BetsWinOnTheirNumbersColumnsAndDozens) {
  struct Case {
    int field;
    int number;
    bool wins;
  } const cases[] = {
      {17, 17, true},  {17, 18, false},  {0, 0, true},   {37, 36, true}, {37, 3, true},
      {37, 35, false}, {38, 35, true},   {39, 34, true}, {39, 1, true},  {40, 12, true},
      {40, 13, false}, {41, 24, true},   {42, 25, true}, {37, 0, false}, {40, 0, false},
      {43, 17, false}, {40, 255, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BetWins(c.field, c.number), c.wins) << c.field << " on " << c.number;

  EXPECT_EQ(GameOutcome(Game({17, 40}, 5)), Outcome::kHit);
  EXPECT_EQ(GameOutcome(Game({17, 41}, 5)), Outcome::kMiss);
  EXPECT_EQ(GameOutcome(Game({17}, 255)), Outcome::kOpen);
  EXPECT_EQ(GameOutcome(Game({}, 17)), Outcome::kOpen);
}

TEST(NumberStatsTest, CountsNumbersColoursDozensAndColumns) {
  const NumberStats stats = CountNumbers({Game({}, 1), Game({}, 1), Game({}, 0), Game({}, 36),
                                          Game({}, 14), Game({}, 255), Game({}, std::nullopt)});
  EXPECT_EQ(stats.games, 5);
  EXPECT_EQ(stats.per_number[1], 2);
  EXPECT_EQ(stats.per_number[0], 1);
  EXPECT_EQ(stats.red, 4);  // 1, 1, 36, 14
  EXPECT_EQ(stats.black, 0);
  EXPECT_EQ(stats.dozens, (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(stats.columns, (std::array<int, 3>{2, 1, 1}));  // 1, 1 | 14 | 36
}

}  // namespace
}  // namespace velmor::runner::gamelog
