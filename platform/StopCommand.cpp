#include "platform/StopCommand.h"

#include <algorithm>

namespace velmor {

namespace {

constexpr char kContext[] = "velmor::StopCommand";

// "1 Skript", "2 Skripte": one and many are the same in both languages.
std::string Count(const Texts& texts, int n, const char* one, const char* many) {
  return texts.Say(kContext, n == 1 ? one : many, {std::to_string(n)});
}

}  // namespace

std::optional<int> RunStopCommand(
    const std::string& program, const std::vector<std::string>& arguments, std::ostream& out,
    std::ostream& err, const std::function<platform::StopOutcome(std::chrono::milliseconds)>& send,
    const Texts& texts) {
  const auto has = [&](const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  if (!has("--stop") || has("--help") || has("-h") || has("--version")) return std::nullopt;
  if (arguments.size() != 1) {
    err << texts.Say(
        kContext,
        VELMOR_TEXT("velmor::StopCommand", "%1: --stop steht allein.\nUsage: %1 --stop\n"),
        {program});
    return 2;
  }
  const platform::StopOutcome outcome = send(kStopAnswerBound);
  if (outcome.scripts + outcome.scans > 0) {
    out << texts.Say(
        kContext, VELMOR_TEXT("velmor::StopCommand", "%1: gestoppt: %2, %3.\n"),
        {program,
         Count(texts, outcome.scripts, VELMOR_TEXT("velmor::StopCommand", "%1 Skript"),
               VELMOR_TEXT("velmor::StopCommand", "%1 Skripte")),
         Count(texts, outcome.scans, VELMOR_TEXT("velmor::StopCommand", "%1 Abtastung"),
               VELMOR_TEXT("velmor::StopCommand", "%1 Abtastungen"))});
  }
  // "Nothing to stop" only when every program of this user was asked and answered.
  bool unsure = false;
  if (outcome.unsupported.source != nullptr) {
    err << program << ": " << texts.Translate(outcome.unsupported) << "\n";
    unsure = true;
  }
  if (!outcome.error.empty()) {
    err << program << ": " << outcome.error << "\n";
    unsure = true;
  }
  if (outcome.unanswered > 0) {
    err << program << ": "
        << Count(texts, outcome.unanswered,
                 VELMOR_TEXT("velmor::StopCommand", "%1 Programm antwortet nicht."),
                 VELMOR_TEXT("velmor::StopCommand", "%1 Programme antworten nicht."))
        << "\n";
    unsure = true;
  }
  if (!outcome.unreached.empty()) {
    std::string names;
    for (const std::string& name : outcome.unreached) names += (names.empty() ? "" : ", ") + name;
    err << texts.Say(kContext,
                     VELMOR_TEXT("velmor::StopCommand",
                                 "%1: nicht erreichbar: %2; ob dort ein Skript oder eine Abtastung "
                                 "läuft, ist unbekannt.\n"),
                     {program, names});
    unsure = true;
  }
  if (unsure) return 1;
  if (outcome.scripts + outcome.scans == 0)
    out << texts.Say(kContext,
                     VELMOR_TEXT("velmor::StopCommand",
                                 "%1: nichts zu stoppen: es läuft weder ein Skript noch eine "
                                 "Abtastung.\n"),
                     {program});
  return 0;
}

}  // namespace velmor
