#include "runner/simulation/Simulation.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/SuiteError.h"
#include "runner/play/ImmediatePacer.h"
#include "runner/play/PlaySession.h"
#include "runner/simulation/HeadlessView.h"
#include "runner/simulation/NumberSource.h"
#include "runner/simulation/RowStream.h"
#include "runner/simulation/SimulatedTable.h"

namespace velmor::runner::simulation {

namespace {

std::unique_ptr<NumberSource> SourceFor(const SimulationSettings& settings, int session) {
  if (settings.numbers) return std::make_unique<NumberList>(*settings.numbers);
  return std::make_unique<FairWheel>(settings.seed, static_cast<std::uint64_t>(session));
}

}  // namespace

SessionResult RunSession(const std::vector<std::string>& lines, const SimulationSettings& settings,
                         int session, const std::atomic<bool>* cancel,
                         const SessionRecords& records) {
  SessionResult result;
  const std::unique_ptr<NumberSource> source = SourceFor(settings, session);
  SimulatedTable table(*source, settings.bank);
  // The per-game records only where they are kept: the figures come from the table's tally.
  if (records.rows || records.row_file || records.banks) {
    table.on_spin = [&](const SpinOutcome& spin) {
      if (records.rows || records.row_file) {
        const GameRow row{session,  table.tally().games, spin.number, spin.stakes, spin.win,
                          spin.bank};
        if (records.rows) records.rows->push_back(row);
        if (records.row_file) records.row_file->Add(row);
      }
      if (records.banks) records.banks->push_back(spin.bank);
    };
  }
  // The play session the runner window plays, with a pacer that lets no time pass.
  play::ImmediatePacer pacer;
  HeadlessView view(lines);
  play::PlaySession play(table, pacer, view, *settings.texts);

  table.SetGameLimit(settings.games);
  play.Run();
  result.end = SessionEnd::kFin;
  // The steps run in batches that end where the table wants to be looked at (the bet or spin
  // after the last game, a refused bet, no numbers left, and every so many games, so that a
  // cancel is seen), where the script stops, or where it has run too long without a spin. The
  // last game is played to its end: its reading and what the script does with it.
  while (play.ScriptRunning()) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      result.end = SessionEnd::kCancelled;
      break;
    }
    pacer.RunSteps(kMaxStepsWithoutSpin);
    const bool looked = table.NeedsAttention();
    table.AttentionTaken();
    // An error that ended a step (a reading that is no number): the session would go on, as
    // the runner does after its box; a simulation ends there.
    if (view.error()) break;
    if (table.bet_refused()) {
      result.end = SessionEnd::kBetRefused;
      break;
    }
    if (table.out_of_numbers()) {
      result.end = SessionEnd::kOutOfNumbers;
      break;
    }
    if (table.closed()) {
      result.end = SessionEnd::kGames;
      break;
    }
    // Neither the table nor the script ended the batch: it ran out of steps without a spin.
    if (!looked && play.ScriptRunning()) {
      result.end = SessionEnd::kNoSpin;
      break;
    }
  }
  play.EndPlay();
  if (view.error()) {
    result.end = SessionEnd::kError;
    result.error = view.error()->first;
  }
  // Bets of a game that was never spun (the session ended before its spin) go back.
  table.ClearBets();
  const SessionTally& tally = table.tally();
  result.games = tally.games;
  result.stakes = tally.stakes;
  result.wins = tally.wins;
  result.hits = tally.hits;
  result.longest_losing_run = tally.longest_losing_run;
  result.final_bank = table.bank();
  result.lowest_bank = std::min(tally.lowest_bank, table.bank());
  if (records.prints) *records.prints = view.OutputRows();
  return result;
}

SimulationResult RunSimulation(const std::vector<std::string>& lines,
                               const SimulationSettings& settings, const std::atomic<bool>* cancel,
                               const std::function<void(int)>& progress) {
  SimulationResult result;
  const int sessions = std::max(settings.sessions, 0);
  result.sessions.resize(static_cast<std::size_t>(sessions));
  std::vector<std::vector<GameRow>> rows(settings.keep_rows ? sessions : 0);
  int threads = settings.threads > 0 ? settings.threads
                                     : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, std::max(sessions, 1));

  std::optional<RowStream> csv;
  if (settings.csv) csv.emplace(*settings.csv);
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  // A failure in a worker (the rows could not be written) starts no further session and is
  // thrown on the calling thread.
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  auto work = [&] {
    for (int session = next++; session < sessions && !failed; session = next++) {
      const bool last = session == sessions - 1;
      try {
        std::unique_ptr<SessionRowFile> row_file = csv ? csv->Open(session) : nullptr;
        result.sessions[static_cast<std::size_t>(session)] =
            RunSession(lines, settings, session, cancel,
                       {settings.keep_rows ? &rows[static_cast<std::size_t>(session)] : nullptr,
                        row_file.get(), last ? &result.prints : nullptr,
                        last && settings.keep_banks ? &result.banks : nullptr});
        if (csv) csv->Finish(std::move(row_file));
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failure_mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
        return;
      }
      const int finished = ++done;
      if (progress) progress(finished);
    }
  };
  std::vector<std::thread> workers;
  for (int i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  for (std::vector<GameRow>& session_rows : rows) {
    result.rows.insert(result.rows.end(), session_rows.begin(), session_rows.end());
  }
  return result;
}

}  // namespace velmor::runner::simulation
