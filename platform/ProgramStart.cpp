#include "platform/ProgramStart.h"

#include <cstdio>

#include "shared/SettingsStore.h"

namespace velmor {

namespace {

constexpr char kContext[] = "velmor::ProgramStart";

}  // namespace

const char* SuiteVersion() {
  return VELMOR_VERSION;
}

std::string SuiteLicence(const Texts& texts) {
  return texts.Translate(kContext,
                         VELMOR_TEXT("velmor::ProgramStart",
                                     "Copyright (c) 2026 The Velmor developers. MIT-Lizenz; die "
                                     "Lizenzen der Bibliotheken stehen in THIRD-PARTY-NOTICES."));
}

StartDecision DecideStart(const std::vector<std::string>& arguments,
                          const ProgramDescription& program,
                          const std::function<platform::SessionCheck()>& check_session,
                          bool show_warning, const Texts& texts) {
  const auto label = [&texts](const char* source, const std::string& value) {
    return texts.Say(kContext, source, {value}) + "\n";
  };
  StartDecision decision;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      decision.out = program.name + " " + SuiteVersion() + ": " + program.purpose + "\n" +
                     label(VELMOR_TEXT("velmor::ProgramStart", "Aufruf: %1"), program.arguments);
      if (!program.files.empty())
        decision.out += label(VELMOR_TEXT("velmor::ProgramStart", "Dateien: %1"), program.files);
      decision.out +=
          label(VELMOR_TEXT("velmor::ProgramStart", "Einstellungen: %1"), SettingsLocation(texts));
      decision.exit_code = 0;
      return decision;
    }
    if (argument == "--version") {
      decision.out = program.name + " " + SuiteVersion() + "\n" + SuiteLicence(texts) + "\n";
      decision.exit_code = 0;
      return decision;
    }
  }
  const platform::SessionCheck session = check_session();
  if (!session.error.empty()) {
    decision.err = program.name + ": " + session.error + "\n";
    decision.exit_code = 1;
  } else if (show_warning && !session.warning.empty()) {
    decision.err = program.name + ": " + session.warning + "\n";
  }
  return decision;
}

std::optional<int> AnswerBeforeStart(int argc, char** argv, const ProgramDescription& program,
                                     const std::function<platform::SessionCheck()>& check_session,
                                     bool show_warning, const Texts& texts) {
  const StartDecision decision =
      DecideStart(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), program,
                  check_session, show_warning, texts);
  std::fputs(decision.out.c_str(), stdout);
  std::fputs(decision.err.c_str(), stderr);
  std::fflush(stdout);
  return decision.exit_code;
}

}  // namespace velmor
