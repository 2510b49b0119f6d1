#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Text.h"
#include "platform/Session.h"
#include "shared/SettingsStore.h"

namespace velmor {

// What --help tells of a program, one line each, in the user's language.
struct ProgramDescription {
  std::string name;       // the executable's name
  std::string purpose;    // what it is
  std::string arguments;  // its command line
  std::string files;      // files it keeps beside the settings; may be empty
};

// The suite's version, the one of the whole project.
const char* SuiteVersion();
// The suite's copyright line and licence, as --version names them.
std::string SuiteLicence(const Texts& texts = SourceTexts());

// What a program does before its toolkit starts: answer --help or --version, or end with one
// line when the session cannot run it. The session is only looked at when it comes to that.
// The answers are in the language of texts.
struct StartDecision {
  std::optional<int> exit_code;  // set: end now with this code
  std::string out;               // for standard output
  std::string err;               // for standard error
};
StartDecision DecideStart(const std::vector<std::string>& arguments,
                          const ProgramDescription& program,
                          const std::function<platform::SessionCheck()>& check_session,
                          bool show_warning = true, const Texts& texts = SourceTexts());

// DecideStart on this process's command line (arguments after the program's name), its texts
// printed. nullopt: go on and start; else the exit code to end with.
std::optional<int> AnswerBeforeStart(int argc, char** argv, const ProgramDescription& program,
                                     const std::function<platform::SessionCheck()>& check_session,
                                     bool show_warning = true, const Texts& texts = SourceTexts());

}  // namespace velmor
