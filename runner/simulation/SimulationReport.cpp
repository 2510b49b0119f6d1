/*
 * Turns simulation results into text: a summary of "name: value" lines and a CSV of single games.
 * The summary is built in one pass that adds up totals and collects the banks, which are then
 * sorted for the percentiles and printed in a fixed order. The CSV header and row writers also
 * work on their own, so rows can be written one at a time; nothing here keeps state between calls.
 */
#include "runner/simulation/SimulationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmor::runner::simulation {

namespace {

// Worked out in long double, shown through double: the figures need its range, not its digits.
std::string Fixed(long double value, int decimals) {
  // Large enough for the longest double: 309 digits before the point, a sign, the point and the
  // few decimals used here.
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

// Sums over many sessions of many games outgrow 64 bits (a billion sessions of banks near the
// largest the command takes); 128 bits hold them all.
using Sum = __int128;

// The standard library has no to_string for 128 bits, so digits are taken from the right and put
// in front. The remainder carries the sign of the value, and each digit is negated rather than the
// value, whose lowest possible number has no positive counterpart. -305 gives 5, 0, 3, hence
// "305", then the minus.
std::string Whole(Sum value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  std::string digits;
  for (; value != 0; value /= 10) {
    const auto digit = static_cast<int>(value % 10);
    digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
  }
  return negative ? "-" + digits : digits;
}

// The value below which the given share of the sorted values lies (nearest rank).
std::int64_t Percentile(const std::vector<std::int64_t>& sorted, double share) {
  // Expects ascending order and yields 0 for no values. With 10 values, share 0.5 gives rank 5,
  // the element at index 4; with 4 values it gives rank 2, the lower of the middle two. Share 0
  // gives rank 0, which the clamp lifts to 1, the minimum.
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// These words become part of the "ended_..." names in the summary, so changing one changes the
// output format.
const char* EndName(SessionEnd end) {
  switch (end) {
    case SessionEnd::kGames:
      return "games";
    case SessionEnd::kFin:
      return "fin";
    case SessionEnd::kError:
      return "error";
    case SessionEnd::kBetRefused:
      return "bet_refused";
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
  // SimulationDialog::ShowFigures() splits at exactly this separator and line end.
  auto line = [&out](const std::string& name, const std::string& value) {
    out += name + ": " + value + "\n";
  };
  const std::vector<SessionResult>& sessions = result.sessions;
  std::vector<std::int64_t> finals;
  std::vector<std::int64_t> lowest;
  Sum games = 0, stakes = 0, wins = 0, hits = 0, bank_sum = 0;
  std::int64_t bank_empty = 0;
  int longest_run = 0;
  for (const SessionResult& s : sessions) {
    finals.push_back(s.final_bank);
    lowest.push_back(s.lowest_bank);
    games += s.games;
    stakes += s.stakes;
    wins += s.wins;
    hits += s.hits;
    bank_sum += s.final_bank;
    // A bank below zero counts as empty too.
    if (s.final_bank <= 0) ++bank_empty;
    longest_run = std::max(longest_run, s.longest_losing_run);
  }
  // Percentile() and the maximum taken from finals.back() both rely on this order.
  std::sort(finals.begin(), finals.end());
  std::sort(lowest.begin(), lowest.end());
  // At least 1, so that with no sessions the mean and the shares come out as 0 instead of dividing
  // by zero.
  const auto count = static_cast<long double>(std::max<std::size_t>(sessions.size(), 1));
  const long double mean = static_cast<long double>(bank_sum) / count;
  long double squares = 0;
  for (std::int64_t bank : finals) {
    const long double off = static_cast<long double>(bank) - mean;
    squares += off * off;
  }
  // Sample deviation, dividing by one less than the count; a single session would divide by zero
  // and is given 0. Final banks 90 and 110 have mean 100 and squares 200, so 200 / 1 gives 14.14.
  const long double sd = sessions.size() > 1 ? std::sqrt(squares / (count - 1)) : 0.0L;

  line("sessions", std::to_string(sessions.size()));
  line("games_per_session", std::to_string(settings.games));
  line("start_bank", std::to_string(settings.bank));
  line("games", Whole(games));
  // Each way of ending gets its line even at a count of 0, so the set of names does not depend on
  // the run.
  for (SessionEnd end :
       {SessionEnd::kGames, SessionEnd::kFin, SessionEnd::kBetRefused, SessionEnd::kError,
        SessionEnd::kNoSpin, SessionEnd::kOutOfNumbers, SessionEnd::kCancelled}) {
    const auto n = std::count_if(sessions.begin(), sessions.end(),
                                 [end](const SessionResult& s) { return s.end == end; });
    line(std::string("ended_") + EndName(end), std::to_string(n));
  }
  const auto refused = std::count_if(sessions.begin(), sessions.end(), [](const SessionResult& s) {
    return s.end == SessionEnd::kBetRefused;
  });
  line("bet_refused_share", Fixed(static_cast<long double>(refused) / count, 4));
  // However they ended: the sessions that kept nothing of their bank.
  line("bank_empty", std::to_string(bank_empty));
  line("bank_empty_share", Fixed(static_cast<long double>(bank_empty) / count, 4));
  line("final_bank_mean", Fixed(mean, 2));
  line("final_bank_sd", Fixed(sd, 2));
  line("final_bank_min", std::to_string(Percentile(finals, 0)));
  line("final_bank_p10", std::to_string(Percentile(finals, 0.1)));
  line("final_bank_median", std::to_string(Percentile(finals, 0.5)));
  line("final_bank_p90", std::to_string(Percentile(finals, 0.9)));
  // back() on an empty vector is undefined, hence the 0.
  line("final_bank_max", std::to_string(finals.empty() ? 0 : finals.back()));
  line("lowest_bank_min", std::to_string(Percentile(lowest, 0)));
  line("lowest_bank_median", std::to_string(Percentile(lowest, 0.5)));
  line("longest_losing_run", std::to_string(longest_run));
  line("stakes", Whole(stakes));
  line("wins", Whole(wins));
  // Wins of 950 on stakes of 1000 print 0.9500; without stakes there is no ratio, and a dash
  // stands in.
  line("return_per_unit",
       stakes > 0 ? Fixed(static_cast<long double>(wins) / static_cast<long double>(stakes), 4)
                  : "-");
  line("hits", Whole(hits));
  // Only the first error text is printed; how many sessions failed is in ended_error.
  for (const SessionResult& s : sessions) {
    if (s.end == SessionEnd::kError) {
      line("error", s.error);
      break;
    }
  }
  for (const auto& [label, value] : result.prints) {
    // Drops leading spaces from the label. For an empty or all-blank label the search returns
    // npos, with which substr would throw; min() cuts it to the length and leaves an empty name.
    line("print " + label.substr(std::min(label.find_first_not_of(' '), label.size())), value);
  }
  return out;
}

// The column order must match WriteGameRow().
void WriteGameRowHeader(std::ostream& out) {
  out << "session,game,number,stakes,win,bank\n";
}

void WriteGameRow(std::ostream& out, const GameRow& row) {
  // Sessions are counted from 0 inside and from 1 in the file; the game number is written as
  // stored.
  out << row.session + 1 << ',' << row.game << ',' << row.number << ',' << row.stakes << ','
      << row.win << ',' << row.bank << '\n';
}

// Without rows the header alone is written. Stream errors are left to the caller.
void WriteGameRows(std::ostream& out, const std::vector<GameRow>& rows) {
  WriteGameRowHeader(out);
  for (const GameRow& row : rows) WriteGameRow(out, row);
}

}  // namespace velmor::runner::simulation
