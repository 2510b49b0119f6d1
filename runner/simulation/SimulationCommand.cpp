/*
 * Turns command-line arguments into simulation settings, runs the simulation and reports it
 * through two streams and an exit code. Arguments are checked one by one as they are read, then
 * the script and any numbers to replay are loaded, then the CSV is opened, and only then do the
 * sessions run. Bad arguments are thrown as UsageError, with the text already in the caller's
 * language, and end in code 2; exceptions from loading, running or writing end in code 1. The
 * settings only borrow the texts and the CSV stream, so both must live until the run returns.
 */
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

// Bad arguments: the message and the usage, exit code 2.
struct UsageError {
  std::string text;
};

constexpr char kContext[] = "velmor::runner::simulation::SimulationCommand";

// The largest values the simulation takes: a session keeps its figures (about 100 bytes) until
// the report, and a bank far beyond any table's keeps every sum of a session in 64 bits.
constexpr std::uint64_t kMaxGames = 1'000'000'000;
// This limit and kMaxGames stay below 2147483647, so the casts to int in RunSimulationCommand lose
// nothing; a higher limit must keep to that.
constexpr std::uint64_t kMaxSessions = 1'000'000;
constexpr std::uint64_t kMaxBank = 1'000'000'000'000'000;
// No parsed value can exceed this, so for the seed the range message comes only from digits that
// do not fit 64 bits.
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

// A whole number of digits only, up to `most`; a value beyond it names the limit.
std::uint64_t WholeUpTo(const Texts& texts, const std::string& option, const std::string& text,
                        bool zero_ok, std::uint64_t most) {
  // A sign, a space or a decimal point fails here too: "-5", "+5" and "1.5" are all refused.
  bool digits = !text.empty();
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  std::uint64_t value = 0;
  // Digits that do not fit 64 bits are beyond every limit.
  const bool fits =
      digits && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
  // On overflow from_chars leaves value at 0. Without the test of fits, twenty nines would be
  // reported as not greater than 0 instead of as too large.
  if (!digits || (fits && !zero_ok && value == 0)) {
    throw UsageError{
        texts.Say(kContext,
                  zero_ok ? VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                        "%1 braucht eine ganze Zahl, nicht \"%2\".")
                          : VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                        "%1 braucht eine ganze Zahl größer als 0, nicht \"%2\"."),
                  {option, ShownText(text)})};
  }
  // With --sessions the value 1000000 passes and 1000001 is refused, the message giving 1000000 as
  // the limit.
  if (!fits || value > most) {
    throw UsageError{texts.Say(
        kContext,
        zero_ok
            ? VELMOR_TEXT("velmor::runner::simulation::SimulationCommand", "%1 geht von 0 bis %2.")
            : VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                          "%1 darf höchstens %2 sein."),
        {option, std::to_string(most)})};
  }
  return value;
}

// A file name that is there but empty would read nothing or write nowhere.
const std::string& FileName(const Texts& texts, const std::string& option,
                            const std::string& text) {
  if (text.empty())
    throw UsageError{texts.Say(kContext,
                               VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                           "%1 braucht einen Dateinamen."),
                               {option})};
  return text;
}

// A date that does not exist, such as 2026-02-30, and an empty text both give an invalid QDate and
// are refused.
QDate ParseDay(const Texts& texts, const std::string& text) {
  const QDate day = QDate::fromString(QString::fromStdString(text), Qt::ISODate);
  if (!day.isValid())
    throw UsageError{
        texts.Say(kContext, VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                        "--log braucht Tage wie 2026-12-01..2026-12-14."))};
  return day;
}

// Splits at the first "..": in 2026-12-01..2026-12-14 it stands at index 10, so the first day is
// the ten characters before it and the second starts at index 12. A side left empty is refused by
// ParseDay.
std::vector<int> NumbersFromLog(const Texts& texts, const std::string& range) {
  const std::size_t dots = range.find("..");
  if (dots == std::string::npos) {
    throw UsageError{
        texts.Say(kContext, VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                        "--log braucht VON..BIS, z. B. 2026-12-01..2026-12-14."))};
  }
  return NumbersFromGameLog(gamelog::DefaultGameLogFolder(), ParseDay(texts, range.substr(0, dots)),
                            ParseDay(texts, range.substr(dots + 2)));
}

}  // namespace

// A newline ends a line rather than separating two: "a\nb\n" gives a and b with no empty line
// after them, "a\n\nb" keeps the empty one between, and an empty text gives no lines. A carriage
// return stays in its line.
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
                                        std::ostream& out, std::ostream& err, const Texts& texts) {
  if (std::find(arguments.begin(), arguments.end(), "--simulate") == arguments.end()) {
    return std::nullopt;
  }
  try {
    SimulationSettings settings;
    settings.texts = &texts;
    std::string script, numbers_file, log_range, csv;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& option = arguments[i];
      // Moves the loop's own index on, so that the value is not read as an option next: with
      // --games at index 2 it returns argument 3 and the loop goes on at 4. The reference option
      // was bound before that and still names the option in later messages.
      auto value = [&]() -> const std::string& {
        if (i + 1 >= arguments.size())
          throw UsageError{texts.Say(kContext,
                                     VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                                 "%1 braucht einen Wert."),
                                     {option})};
        return arguments[++i];
      };
      if (option == "--simulate") {
        script = value();
      } else if (option == "--games") {
        settings.games = static_cast<int>(WholeUpTo(texts, option, value(), false, kMaxGames));
      } else if (option == "--sessions") {
        settings.sessions =
            static_cast<int>(WholeUpTo(texts, option, value(), false, kMaxSessions));
      } else if (option == "--bank") {
        settings.bank =
            static_cast<std::int64_t>(WholeUpTo(texts, option, value(), false, kMaxBank));
      } else if (option == "--seed") {
        settings.seed = WholeUpTo(texts, option, value(), true, kMaxSeed);
      } else if (option == "--numbers") {
        numbers_file = FileName(texts, option, value());
      } else if (option == "--log") {
        log_range = value();
      } else if (option == "--csv") {
        csv = FileName(texts, option, value());
      } else {
        throw UsageError{texts.Say(kContext,
                                   VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                               "Unbekannte Angabe \"%1\"."),
                                   {option})};
      }
    }
    // FileName refuses empty names, so an empty numbers_file here means that --numbers was not
    // given. The same holds for csv below.
    if (!numbers_file.empty() && !log_range.empty()) {
      throw UsageError{
          texts.Say(kContext, VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                          "--numbers und --log schließen sich aus."))};
    }
    const std::vector<std::string> lines =
        ScriptLines(LoadScriptFile(QString::fromUtf8(script)).text.toStdString());
    if (!numbers_file.empty()) settings.numbers = LoadNumberFile(numbers_file);
    if (!log_range.empty()) settings.numbers = NumbersFromLog(texts, log_range);
    // A file that cannot be written fails before the run, not after it; the rows go to it
    // while the sessions run.
    std::ofstream file;
    if (!csv.empty()) {
      // Opening empties an existing file, so this comes after the script and the numbers are
      // loaded: a failure there leaves the old CSV as it was. Binary mode keeps the line ends as
      // they are written.
      file.open(platform::PathFromUtf8(csv), std::ios::binary | std::ios::trunc);
      if (!file)
        throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::SimulationCommand",
                                       "Die Datei %1 kann nicht geschrieben werden."),
                         {csv});
      settings.csv = &file;
    }
    // Returns after all worker threads have joined, so nothing else writes to the file afterwards.
    // A failure in a worker is rethrown here.
    const SimulationResult result = RunSimulation(lines, settings);
    if (!csv.empty()) {
      // Rows may still sit in the stream's buffer. Flushing brings a late write error, such as a
      // full disk, into the stream's state, where the destructor would drop it.
      file.flush();
      if (!file)
        throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::SimulationCommand",
                                       "Die Datei %1 kann nicht geschrieben werden."),
                         {csv});
    }
    out << FormatSummary(settings, result);
    // The summary is already out when an error is reported. Only the first failed session in
    // session order is named; other early ends, such as a refused bet or no numbers left, still
    // give code 0.
    for (const SessionResult& session : result.sessions) {
      if (session.end != SessionEnd::kError) continue;
      err << "velmor_prog: " << session.error << "\n";
      return 1;
    }
    return 0;
  } catch (const UsageError& e) {
    // UsageError does not derive from std::exception, so it needs this handler of its own.
    err << "velmor_prog: " << e.text << "\n"
        << texts.Say(kContext,
                     VELMOR_TEXT("velmor::runner::simulation::SimulationCommand",
                                 "Aufruf: velmor_prog --simulate SKRIPT [--games G] [--sessions "
                                 "S] [--bank B] [--seed N] [--numbers DATEI | --log VON..BIS] "
                                 "[--csv DATEI]\n"));
    return 2;
  } catch (const std::exception& e) {
    err << "velmor_prog: " << ErrorText(e, texts) << "\n";
    return 1;
  }
}

}  // namespace velmor::runner::simulation
