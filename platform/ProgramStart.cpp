#include "platform/ProgramStart.h"

#include <cstdio>

#include "shared/SettingsStore.h"

namespace velmor {

const char* SuiteVersion() {
  return VELMOR_VERSION;
}

const char* SuiteLicence() {
  return "Copyright (c) 2026 The Velmor developers. MIT licence; the licences of the libraries "
         "are in THIRD-PARTY-NOTICES.";
}

StartDecision DecideStart(const std::vector<std::string>& arguments,
                          const ProgramDescription& program,
                          const std::function<platform::SessionCheck()>& check_session,
                          bool show_warning) {
  StartDecision decision;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      decision.out = program.name + " " + SuiteVersion() + ": " + program.purpose + "\n" +
                     "Usage: " + program.arguments + "\n";
      if (!program.files.empty()) decision.out += "Files: " + program.files + "\n";
      decision.out += "Settings: " + SettingsLocation() + "\n";
      decision.exit_code = 0;
      return decision;
    }
    if (argument == "--version") {
      decision.out = program.name + " " + SuiteVersion() + "\n" + SuiteLicence() + "\n";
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
                                     bool show_warning) {
  const StartDecision decision =
      DecideStart(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), program,
                  check_session, show_warning);
  std::fputs(decision.out.c_str(), stdout);
  std::fputs(decision.err.c_str(), stderr);
  std::fflush(stdout);
  return decision.exit_code;
}

}  // namespace velmor
