#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace velmor::runner::simulation {

class SessionRowFile;

struct SimulationSettings {
  int games = 1000;  // spins per session
  int sessions = 1;
  std::int64_t bank = 1000;  // units at the start of each session
  std::uint64_t seed = 1;    // session n plays the fair wheel of (seed, n)
  // Replayed in order by every session instead of the wheel.
  std::optional<std::vector<int>> numbers;
  bool keep_rows = false;  // keep one row per game (memory grows with the games)
  // When set, one CSV row per game is written here while the sessions run, in session order,
  // without keeping them.
  std::ostream* csv = nullptr;
  bool keep_banks = false;  // keep the last session's bank after each game, for a chart
  int threads = 0;          // 0: one per core
  // The language of the sessions' errors; read from every worker thread at once.
  const Texts* texts = &SourceTexts();
};

// A script that runs this many steps without a spin would never finish.
inline constexpr int kMaxStepsWithoutSpin = 100000;

enum class SessionEnd { kGames, kFin, kError, kBetRefused, kNoSpin, kOutOfNumbers, kCancelled };

struct SessionResult {
  SessionEnd end = SessionEnd::kGames;
  int games = 0;
  std::int64_t final_bank = 0;
  std::int64_t lowest_bank = 0;
  std::int64_t stakes = 0;
  std::int64_t wins = 0;  // paid back, the winning stakes included
  int hits = 0;           // games that paid anything
  int longest_losing_run = 0;
  std::string error;  // for kError: the text the runner's box shows
};

struct GameRow {
  int session = 0;
  int game = 0;
  int number = 0;
  std::int64_t stakes = 0;
  std::int64_t win = 0;
  std::int64_t bank = 0;
};

struct SimulationResult {
  std::vector<SessionResult> sessions;  // in session order
  std::vector<GameRow> rows;            // with keep_rows only, in session and game order
  // The output grid of the last session: label and value text of each output field.
  std::vector<std::pair<std::string, std::string>> prints;
  // With keep_banks: the last session's bank after each of its games, for a chart.
  std::vector<std::int64_t> banks;
};

// Plays the script's lines against simulated tables, each session with its own interpreter,
// on several threads. progress, when set, is called with the number of sessions done (from the
// worker threads); cancel, when set and true, ends the sessions under way.
SimulationResult RunSimulation(const std::vector<std::string>& lines,
                               const SimulationSettings& settings,
                               const std::atomic<bool>* cancel = nullptr,
                               const std::function<void(int)>& progress = {});

// What a session keeps beyond its figures; each may be null.
struct SessionRecords {
  std::vector<GameRow>* rows = nullptr;
  SessionRowFile* row_file = nullptr;  // the session's rows on their way to the CSV
  std::vector<std::pair<std::string, std::string>>* prints = nullptr;
  std::vector<std::int64_t>* banks = nullptr;
};

// One session, on the calling thread.
SessionResult RunSession(const std::vector<std::string>& lines, const SimulationSettings& settings,
                         int session, const std::atomic<bool>* cancel,
                         const SessionRecords& records = {});

}  // namespace velmor::runner::simulation
