#include "runner/simulation/SimulationCommand.h"

#include <QDate>
#include <charconv>
#include <fstream>
#include <limits>

#include "base/SuiteError.h"
#include "platform/Utf8Path.h"
#include "runner/ScriptFile.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/simulation/LogNumbers.h"
#include "runner/simulation/NumberFile.h"
#include "runner/simulation/ShownText.h"
#include "runner/simulation/Simulation.h"
#include "runner/simulation/SimulationReport.h"
#include "shared/TextToNumber.h"

namespace velmor::runner::simulation {

namespace {

constexpr char kUsage[] =
    "Usage: velmor_prog --simulate SCRIPT [--games G] [--sessions S] [--bank B] [--seed N] "
    "[--numbers FILE | --log FROM..TO] [--csv FILE]\n";

// Bad arguments: the message and the usage, exit code 2.
struct UsageError {
  std::string text;
};

// The largest values the simulation takes: a session keeps its figures (about 100 bytes) until
// the report, and a bank far beyond any table's keeps every sum of a session in 64 bits.
constexpr std::uint64_t kMaxGames = 1'000'000'000;
constexpr std::uint64_t kMaxSessions = 1'000'000;
constexpr std::uint64_t kMaxBank = 1'000'000'000'000'000;
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

// A whole number of digits only, up to `most`; a value beyond it names the limit.
std::uint64_t WholeUpTo(const std::string& option, const std::string& text, bool zero_ok,
                        std::uint64_t most) {
  bool digits = !text.empty();
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  std::uint64_t value = 0;
  // Digits that do not fit 64 bits are beyond every limit.
  const bool fits =
      digits && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
  if (!digits || (fits && !zero_ok && value == 0)) {
    throw UsageError{option + " braucht eine ganze Zahl" + (zero_ok ? "" : " größer als 0") +
                     ", nicht \"" + ShownText(text) + "\"."};
  }
  if (!fits || value > most) {
    throw UsageError{option + (zero_ok ? " geht von 0 bis " : " darf höchstens ") +
                     std::to_string(most) + (zero_ok ? "." : " sein.")};
  }
  return value;
}

// A file name that is there but empty would read nothing or write nowhere.
const std::string& FileName(const std::string& option, const std::string& text) {
  if (text.empty()) throw UsageError{option + " braucht einen Dateinamen."};
  return text;
}

QDate ParseDay(const std::string& text) {
  const QDate day = QDate::fromString(QString::fromStdString(text), Qt::ISODate);
  if (!day.isValid()) throw UsageError{"--log braucht Tage wie 2026-12-01..2026-12-14."};
  return day;
}

std::vector<int> NumbersFromLog(const std::string& range) {
  const std::size_t dots = range.find("..");
  if (dots == std::string::npos) {
    throw UsageError{"--log braucht VON..BIS, z. B. 2026-12-01..2026-12-14."};
  }
  return NumbersFromGameLog(gamelog::DefaultGameLogFolder(), ParseDay(range.substr(0, dots)),
                            ParseDay(range.substr(dots + 2)));
}

}  // namespace

std::vector<std::string> ScriptLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::optional<int> RunSimulationCommand(const std::vector<std::string>& arguments,
                                        std::ostream& out, std::ostream& err) {
  if (std::find(arguments.begin(), arguments.end(), "--simulate") == arguments.end()) {
    return std::nullopt;
  }
  try {
    SimulationSettings settings;
    std::string script, numbers_file, log_range, csv;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& option = arguments[i];
      auto value = [&]() -> const std::string& {
        if (i + 1 >= arguments.size()) throw UsageError{option + " braucht einen Wert."};
        return arguments[++i];
      };
      if (option == "--simulate") {
        script = value();
      } else if (option == "--games") {
        settings.games = static_cast<int>(WholeUpTo(option, value(), false, kMaxGames));
      } else if (option == "--sessions") {
        settings.sessions = static_cast<int>(WholeUpTo(option, value(), false, kMaxSessions));
      } else if (option == "--bank") {
        settings.bank = static_cast<std::int64_t>(WholeUpTo(option, value(), false, kMaxBank));
      } else if (option == "--seed") {
        settings.seed = WholeUpTo(option, value(), true, kMaxSeed);
      } else if (option == "--numbers") {
        numbers_file = FileName(option, value());
      } else if (option == "--log") {
        log_range = value();
      } else if (option == "--csv") {
        csv = FileName(option, value());
      } else {
        throw UsageError{"Unbekannte Angabe \"" + option + "\"."};
      }
    }
    if (!numbers_file.empty() && !log_range.empty()) {
      throw UsageError{"--numbers und --log schließen sich aus."};
    }
    const std::vector<std::string> lines =
        ScriptLines(LoadScriptFile(QString::fromUtf8(script)).text.toStdString());
    if (!numbers_file.empty()) settings.numbers = LoadNumberFile(numbers_file);
    if (!log_range.empty()) settings.numbers = NumbersFromLog(log_range);
    // A file that cannot be written fails before the run, not after it; the rows go to it
    // while the sessions run.
    std::ofstream file;
    if (!csv.empty()) {
      file.open(platform::PathFromUtf8(csv), std::ios::binary | std::ios::trunc);
      if (!file) throw SuiteError("Die Datei " + csv + " kann nicht geschrieben werden.");
      settings.csv = &file;
    }
    const SimulationResult result = RunSimulation(lines, settings);
    if (!csv.empty()) {
      file.flush();
      if (!file) throw SuiteError("Die Datei " + csv + " kann nicht geschrieben werden.");
    }
    out << FormatSummary(settings, result);
    for (const SessionResult& session : result.sessions) {
      if (session.end != SessionEnd::kError) continue;
      err << "velmor_prog: " << session.error << "\n";
      return 1;
    }
    return 0;
  } catch (const UsageError& e) {
    err << "velmor_prog: " << e.text << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    err << "velmor_prog: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace velmor::runner::simulation
