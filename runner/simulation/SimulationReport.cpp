#include "runner/simulation/SimulationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace velmor::runner::simulation {

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The value below which the given share of the sorted values lies (nearest rank).
std::int64_t Percentile(const std::vector<std::int64_t>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

const char* EndName(SessionEnd end) {
  switch (end) {
    case SessionEnd::kGames:
      return "games";
    case SessionEnd::kFin:
      return "fin";
    case SessionEnd::kError:
      return "error";
    case SessionEnd::kRuined:
      return "ruined";
    case SessionEnd::kNoSpin:
      return "no_spin";
    case SessionEnd::kOutOfNumbers:
      return "out_of_numbers";
    case SessionEnd::kCancelled:
      return "cancelled";
  }
  return "?";
}

}  // namespace

std::string FormatSummary(const SimulationSettings& settings, const SimulationResult& result) {
  std::string out;
  auto line = [&out](const std::string& name, const std::string& value) {
    out += name + ": " + value + "\n";
  };
  const std::vector<SessionResult>& sessions = result.sessions;
  std::vector<std::int64_t> finals;
  std::vector<std::int64_t> lowest;
  std::int64_t games = 0, stakes = 0, wins = 0, hits = 0;
  int longest_run = 0;
  for (const SessionResult& s : sessions) {
    finals.push_back(s.final_bank);
    lowest.push_back(s.lowest_bank);
    games += s.games;
    stakes += s.stakes;
    wins += s.wins;
    hits += s.hits;
    longest_run = std::max(longest_run, s.longest_losing_run);
  }
  std::sort(finals.begin(), finals.end());
  std::sort(lowest.begin(), lowest.end());
  const double count = static_cast<double>(std::max<std::size_t>(sessions.size(), 1));
  const double mean =
      static_cast<double>(std::accumulate(finals.begin(), finals.end(), std::int64_t{0})) / count;
  double squares = 0;
  for (std::int64_t bank : finals)
    squares += (static_cast<double>(bank) - mean) * (static_cast<double>(bank) - mean);
  const double sd = sessions.size() > 1 ? std::sqrt(squares / (count - 1)) : 0.0;

  line("sessions", std::to_string(sessions.size()));
  line("games_per_session", std::to_string(settings.games));
  line("start_bank", std::to_string(settings.bank));
  line("games", std::to_string(games));
  for (SessionEnd end :
       {SessionEnd::kGames, SessionEnd::kFin, SessionEnd::kRuined, SessionEnd::kError,
        SessionEnd::kNoSpin, SessionEnd::kOutOfNumbers, SessionEnd::kCancelled}) {
    const auto n = std::count_if(sessions.begin(), sessions.end(),
                                 [end](const SessionResult& s) { return s.end == end; });
    line(std::string("ended_") + EndName(end), std::to_string(n));
  }
  const auto ruined = std::count_if(sessions.begin(), sessions.end(), [](const SessionResult& s) {
    return s.end == SessionEnd::kRuined;
  });
  line("ruined_share", Fixed(static_cast<double>(ruined) / count, 4));
  line("final_bank_mean", Fixed(mean, 2));
  line("final_bank_sd", Fixed(sd, 2));
  line("final_bank_min", std::to_string(Percentile(finals, 0)));
  line("final_bank_p10", std::to_string(Percentile(finals, 0.1)));
  line("final_bank_median", std::to_string(Percentile(finals, 0.5)));
  line("final_bank_p90", std::to_string(Percentile(finals, 0.9)));
  line("final_bank_max", std::to_string(finals.empty() ? 0 : finals.back()));
  line("lowest_bank_min", std::to_string(Percentile(lowest, 0)));
  line("lowest_bank_median", std::to_string(Percentile(lowest, 0.5)));
  line("longest_losing_run", std::to_string(longest_run));
  line("stakes", std::to_string(stakes));
  line("wins", std::to_string(wins));
  line("return_per_unit",
       stakes > 0 ? Fixed(static_cast<double>(wins) / static_cast<double>(stakes), 4) : "-");
  line("hits", std::to_string(hits));
  for (const SessionResult& s : sessions) {
    if (s.end == SessionEnd::kError) {
      line("error", s.error);
      break;
    }
  }
  for (const auto& [label, value] : result.prints) {
    line("print " + label.substr(std::min(label.find_first_not_of(' '), label.size())), value);
  }
  return out;
}

void WriteGameRows(std::ostream& out, const std::vector<GameRow>& rows) {
  out << "session,game,number,stakes,win,bank\n";
  for (const GameRow& row : rows) {
    out << row.session + 1 << ',' << row.game << ',' << row.number << ',' << row.stakes << ','
        << row.win << ',' << row.bank << '\n';
  }
}

}  // namespace velmor::runner::simulation
