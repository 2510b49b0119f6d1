#include "platform/StopCommand.h"

#include <algorithm>

namespace velmor {

namespace {

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::optional<int> RunStopCommand(
    const std::string& program, const std::vector<std::string>& arguments, std::ostream& out,
    std::ostream& err,
    const std::function<platform::StopOutcome(std::chrono::milliseconds)>& send) {
  const auto has = [&](const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  if (!has("--stop") || has("--help") || has("-h") || has("--version")) return std::nullopt;
  if (arguments.size() != 1) {
    err << program << ": --stop steht allein.\nUsage: " << program << " --stop\n";
    return 2;
  }
  const platform::StopOutcome outcome = send(kStopAnswerBound);
  if (outcome.scripts + outcome.scans > 0) {
    out << program << ": gestoppt: " << Count(outcome.scripts, "Skript", "Skripte") << ", "
        << Count(outcome.scans, "Abtastung", "Abtastungen") << ".\n";
  }
  // "Nothing to stop" only when every program of this user was asked and answered.
  bool unsure = false;
  if (!outcome.error.empty()) {
    err << program << ": " << outcome.error << "\n";
    unsure = true;
  }
  if (outcome.unanswered > 0) {
    err << program << ": " << Count(outcome.unanswered, "Programm antwortet", "Programme antworten")
        << " nicht.\n";
    unsure = true;
  }
  if (!outcome.unreached.empty()) {
    std::string names;
    for (const std::string& name : outcome.unreached) names += (names.empty() ? "" : ", ") + name;
    err << program << ": nicht erreichbar: " << names
        << "; ob dort ein Skript oder eine Abtastung läuft, ist unbekannt.\n";
    unsure = true;
  }
  if (unsure) return 1;
  if (outcome.scripts + outcome.scans == 0)
    out << program << ": nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung.\n";
  return 0;
}

}  // namespace velmor
