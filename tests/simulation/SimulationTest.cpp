#include <gmock/gmock.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/SuiteError.h"
#include "runner/simulation/NumberFile.h"
#include "runner/simulation/NumberSource.h"
#include "runner/simulation/SimulatedTable.h"
#include "runner/simulation/Simulation.h"
#include "runner/simulation/SimulationReport.h"

namespace velmor::runner::simulation {
namespace {

using ::testing::HasSubstr;

// Bets 17 and the second dozen (41) each game, as the demo does, and counts its hits.
const std::vector<std::string> kDemo = {
    "VAR zahl",     "VAR erg",          "VAR treffer", "INIT treffer", "BEGIN",
    "zahl = 17",    "SETZEN zahl",      "zahl = 41",   "SETZEN zahl",  "DREHEN",
    "ABFRAGEN erg", "IF erg = 17 THEN", "INC treffer", "END",          "PRINT treffer"};

TEST(SimulatedTable, PaysBySharedRulesClearsTheLayoutAndReportsTheLastNumber) {
  const std::vector<int> numbers = {17, 13, 0, 30};
  NumberList source(numbers);
  SimulatedTable table(source, 10);
  EXPECT_EQ(table.Query().number, 255);  // no spin yet: the reader's "none"
  std::vector<SpinOutcome> spins;
  table.on_spin = [&](const SpinOutcome& spin) { spins.push_back(spin); };
  for (int game = 0; game < 4; ++game) {
    table.PlaceBet(1, 17);
    table.PlaceBet(1, 41);  // 13 .. 24
    table.PlaceBet(1, 50);  // no field: places nothing
    table.SpinWheel();
  }
  ASSERT_EQ(spins.size(), 4u);
  // 17: 36 back from the number, 3 from the dozen; 13: 3; 0 and 30: nothing.
  EXPECT_EQ(spins[0].win, 39);
  EXPECT_EQ(spins[1].win, 3);
  EXPECT_EQ(spins[2].win, 0);
  EXPECT_EQ(spins[3].win, 0);
  for (const SpinOutcome& spin : spins) EXPECT_EQ(spin.stakes, 2);
  EXPECT_EQ(table.bank(), 10 - 8 + 39 + 3);
  EXPECT_EQ(table.Query().number, 30);
  EXPECT_FALSE(table.bet_refused());
  // Past the last number the source is out.
  table.SpinWheel();
  EXPECT_TRUE(table.out_of_numbers());
}

TEST(SimulatedTable, ABetTheBankCannotCoverIsRefusedAndRuins) {
  FairWheel wheel(1, 0);
  SimulatedTable table(wheel, 1);
  table.PlaceBet(1, 5);
  EXPECT_FALSE(table.bet_refused());
  table.PlaceBet(1, 6);
  EXPECT_TRUE(table.bet_refused());
  EXPECT_EQ(table.bank(), 0);
  table.ClearBets();  // the game never spun: its one chip goes back
  EXPECT_EQ(table.bank(), 1);
}

TEST(FairWheel, SameSeedSameNumbersAllNumbersComeUp) {
  FairWheel a(42, 0), b(42, 0), c(43, 0);
  std::vector<int> from_a, from_c;
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int n = *a.Next();
    ASSERT_EQ(n, *b.Next());
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 36);
    seen.insert(n);
    from_a.push_back(n);
    from_c.push_back(*c.Next());
  }
  EXPECT_EQ(seen.size(), 37u);
  EXPECT_NE(from_a, from_c);
}

// Neighbouring seeds and sessions play streams of their own (seed + session once made seed 1's
// session 1 the very stream of seed 2's session 0), and a seed's numbers are the same on every
// machine.
TEST(FairWheel, EverySeedAndSessionHasAStreamOfItsOwn) {
  const auto first = [](std::uint64_t seed, std::uint64_t session) {
    FairWheel wheel(seed, session);
    std::vector<int> numbers;
    for (int i = 0; i < 12; ++i) numbers.push_back(*wheel.Next());
    return numbers;
  };
  EXPECT_NE(first(1, 1), first(2, 0));
  EXPECT_NE(first(1, 0), first(0, 1));
  EXPECT_NE(first(1, 0), first(1ull << 32, 0));
  EXPECT_EQ(first(1, 0), first(1, 0));
  EXPECT_EQ(first(1, 0), (std::vector<int>{20, 16, 35, 30, 13, 6, 30, 4, 13, 15, 20, 5}));
}

TEST(NumberFile, ReadsLinesAndSeparatorsAndNamesTheLineOfABadEntry) {
  EXPECT_EQ(ParseNumberText("1\n2, 3\t4;5\r\n\n36 0\n"), (std::vector<int>{1, 2, 3, 4, 5, 36, 0}));
  struct Bad {
    const char* text;
    const char* message;
  };
  for (const Bad& bad :
       {Bad{"1\n2\n37\n", "Zeile 3: \"37\""}, Bad{"1,x", "Zeile 1: \"x\""}, Bad{"-1", "Zeile 1"},
        Bad{"", "Keine Zahlen"}, Bad{" \n,\n", "Keine Zahlen"}}) {
    SCOPED_TRACE(bad.text);
    try {
      ParseNumberText(bad.text);
      ADD_FAILURE() << "accepted";
    } catch (const SuiteError& e) {
      EXPECT_THAT(e.what(), HasSubstr(bad.message));
    }
  }
}

SimulationSettings Settings(int games, int sessions, std::int64_t bank) {
  SimulationSettings settings;
  settings.games = games;
  settings.sessions = sessions;
  settings.bank = bank;
  return settings;
}

TEST(RunSession, FiguresOfAReplayedSession) {
  SimulationSettings settings = Settings(10, 1, 100);
  settings.numbers = std::vector<int>{17, 5, 5, 5, 20, 0};
  std::vector<GameRow> rows;
  std::vector<std::pair<std::string, std::string>> prints;
  std::vector<std::int64_t> banks;
  const SessionResult result =
      RunSession(kDemo, settings, 0, nullptr, {&rows, nullptr, &prints, &banks});
  EXPECT_EQ(result.end, SessionEnd::kOutOfNumbers);
  EXPECT_EQ(result.games, 6);
  EXPECT_EQ(result.stakes, 12);
  EXPECT_EQ(result.wins, 39 + 3);
  EXPECT_EQ(result.hits, 2);
  EXPECT_EQ(result.final_bank, 100 - 12 + 42);  // the bets before the missing 7th spin go back
  // Down to 98 before the first spin paid; after it the bank never fell below 135 - 2.
  EXPECT_EQ(result.lowest_bank, 98);
  EXPECT_EQ(result.longest_losing_run, 3);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(banks.size(), 6u);
  EXPECT_EQ(banks[0], rows[0].bank);
  EXPECT_EQ(banks[5], rows[5].bank);
  EXPECT_EQ(rows[0].bank, 137);
  EXPECT_EQ(rows[5].number, 0);
  EXPECT_THAT(prints,
              ::testing::ElementsAre(std::make_pair(std::string(" treffer"), std::string("1.00"))));
}

TEST(RunSession, HowASessionEnds) {
  struct Case {
    std::vector<std::string> lines;
    std::int64_t bank;
    SessionEnd end;
    std::string error;
  };
  const std::vector<Case> cases = {
      {kDemo, 1000, SessionEnd::kGames, ""},
      {{"VAR z", "BEGIN", "SETZEN z", "DREHEN", "FIN"}, 1000, SessionEnd::kFin, ""},
      {kDemo, 3, SessionEnd::kBetRefused, ""},
      {{"VAR z", "BEGIN", "INC z"}, 1000, SessionEnd::kNoSpin, ""},
      {{"VAR z", "BEGIN", "DREHEN", "INC y"},
       1000,
       SessionEnd::kError,
       "Variable \"y\" nicht vorhanden.  Zeile 4"},
      {{"IF a = 1 THEN"}, 1000, SessionEnd::kError, ""},  // refused by the preparation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    const SessionResult result = RunSession(c.lines, Settings(50, 1, c.bank), 0, nullptr);
    EXPECT_EQ(result.end, c.end);
    if (!c.error.empty()) {
      EXPECT_EQ(result.error, c.error);
    }
    if (c.end == SessionEnd::kGames) {
      EXPECT_EQ(result.games, 50);
    }
  }
}

// The last game is read and counted before the session ends: the bet or spin after it is
// refused and ends the session.
TEST(RunSession, TheLastGameIsPlayedToItsEnd) {
  const std::vector<std::string> counting = {"VAR n",      "VAR z",      "VAR after",  "INIT n",
                                             "INIT after", "BEGIN",      "z = 5",      "SETZEN z",
                                             "DREHEN",     "ABFRAGEN z", "INC n",      "PRINT n",
                                             "SETZEN z",   "INC after",  "PRINT after"};
  SimulationSettings settings = Settings(4, 1, 100);
  std::vector<std::pair<std::string, std::string>> prints;
  const SessionResult result =
      RunSession(counting, settings, 0, nullptr, {nullptr, nullptr, &prints});
  EXPECT_EQ(result.end, SessionEnd::kGames);
  EXPECT_EQ(result.games, 4);
  // Each game stakes 2 (the second bet is on the next game's layout until it is spun); the
  // refused bet after the 4th game takes nothing.
  EXPECT_EQ(result.stakes, 4 + 3);
  EXPECT_THAT(prints,
              ::testing::ElementsAre(std::make_pair(std::string(" n"), std::string("4.00")),
                                     std::make_pair(std::string(" after"), std::string("3.00"))));
}

// Sessions on several threads give the very figures of one thread, and the same seed the same
// figures again.
TEST(RunSimulation, ReproducibleWhateverTheThreads) {
  SimulationSettings settings = Settings(200, 16, 50);
  settings.seed = 99;
  settings.threads = 1;
  const std::string one = FormatSummary(settings, RunSimulation(kDemo, settings));
  settings.threads = 2;
  const std::string two = FormatSummary(settings, RunSimulation(kDemo, settings));
  EXPECT_EQ(one, two);
  EXPECT_THAT(one, HasSubstr("sessions: 16\n"));
  EXPECT_THAT(one, HasSubstr("print treffer: "));
  settings.seed = 100;
  EXPECT_NE(FormatSummary(settings, RunSimulation(kDemo, settings)), one);
}

TEST(RunSimulation, KeepsRowsOnlyWhenAskedAndCsvHasOneLineAGame) {
  SimulationSettings settings = Settings(30, 2, 100);
  EXPECT_TRUE(RunSimulation(kDemo, settings).rows.empty());
  settings.keep_rows = true;
  const SimulationResult result = RunSimulation(kDemo, settings);
  ASSERT_EQ(result.rows.size(), 60u);
  std::ostringstream csv;
  WriteGameRows(csv, result.rows);
  const std::string text = csv.str();
  EXPECT_EQ(text.rfind("session,game,number,stakes,win,bank\n1,1,", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 61);
}

// The CSV of a run is written while it runs: a session's rows are out once it and every session
// before it have ended, in session order, the same rows the kept ones are.
TEST(RunSimulation, WritesTheRowsWhileItRunsInSessionOrder) {
  SimulationSettings settings = Settings(30, 5, 100);
  settings.keep_rows = true;
  const SimulationResult kept = RunSimulation(kDemo, settings);
  std::ostringstream expected;
  WriteGameRows(expected, kept.rows);

  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    SimulationSettings streamed = Settings(30, 5, 100);
    streamed.threads = threads;
    std::ostringstream csv;
    streamed.csv = &csv;
    std::vector<std::size_t> lines_when_done;
    const SimulationResult result = RunSimulation(kDemo, streamed, nullptr, [&](int) {
      const std::string text = csv.str();
      lines_when_done.push_back(
          static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    });
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(csv.str(), expected.str());
    // On one thread each session's 30 rows are out by the time it is counted as done.
    if (threads == 1) {
      EXPECT_EQ(lines_when_done, (std::vector<std::size_t>{31, 61, 91, 121, 151}));
    }
  }
}

// A session that could not cover its next bet is named for that; beside it stand the sessions
// that kept nothing, however they ended.
TEST(FormatSummary, TellsARefusedBetFromAnEmptyBank) {
  SimulationResult result;
  const auto session = [](SessionEnd end, std::int64_t bank) {
    SessionResult s;
    s.end = end;
    s.final_bank = s.lowest_bank = bank;
    return s;
  };
  result.sessions = {session(SessionEnd::kBetRefused, 3), session(SessionEnd::kBetRefused, 0),
                     session(SessionEnd::kGames, 0), session(SessionEnd::kGames, 50)};
  const std::string summary = FormatSummary(Settings(10, 4, 100), result);
  for (const char* figure : {"ended_bet_refused: 2\n", "bet_refused_share: 0.5000\n",
                             "bank_empty: 2\n", "bank_empty_share: 0.5000\n", "ended_games: 2\n"}) {
    EXPECT_THAT(summary, HasSubstr(figure));
  }
  EXPECT_THAT(summary, ::testing::Not(HasSubstr("ruined")));
}

// Banks, stakes and wins of many large sessions add up past 64 bits without wrapping.
TEST(FormatSummary, SumsOfLargeSessionsDoNotWrap) {
  SimulationResult result;
  SessionResult big;
  big.end = SessionEnd::kGames;
  big.final_bank = big.lowest_bank = 9'000'000'000'000'000'000;
  big.stakes = 9'000'000'000'000'000'000;
  big.wins = 8'000'000'000'000'000'000;
  big.games = 1'000'000'000;
  result.sessions = {big, big, big};
  const std::string summary = FormatSummary(Settings(1'000'000'000, 3, 100), result);
  EXPECT_THAT(summary, HasSubstr("final_bank_mean: 9000000000000000000.00\n"));
  EXPECT_THAT(summary, HasSubstr("final_bank_sd: 0.00\n"));
  EXPECT_THAT(summary, HasSubstr("stakes: 27000000000000000000\n"));
  EXPECT_THAT(summary, HasSubstr("wins: 24000000000000000000\n"));
  EXPECT_THAT(summary, HasSubstr("games: 3000000000\n"));
  EXPECT_THAT(summary, HasSubstr("return_per_unit: 0.8889\n"));
}

}  // namespace
}  // namespace velmor::runner::simulation
