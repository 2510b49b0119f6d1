/*
 * Checks what a program does at start, before its real work: answer an option, refuse for want of
 * a display, send the stop call, or go on. One group of tests calls DecideStart and RunStopCommand
 * in this process, with lambdas in place of the session check and the stop call, so that exact
 * texts and exit codes can be compared without a display. The other group runs the built programs
 * through RunProgram with the display variables removed, and looks at exit code, stdout and stderr
 * together. An empty exit code means that the program goes on; a number is the code to end with.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/ProgramStart.h"
#include "platform/StopCommand.h"
#include "tests/shared/ProgramRun.h"

namespace velmor {
namespace {

// The four texts appear in the help in this order: name, summary, usage line and file line. The
// name also starts the messages on stderr.
const ProgramDescription kProgram{"prog", "what it is", "prog [FILE]", "a file here"};

// An empty SessionCheck carries neither an error nor a warning, so DecideStart goes on and prints
// nothing.
platform::SessionCheck Fine() {
  return {};
}

// The session check handed in here fails the test as soon as it is called. It also returns an
// error, so a wrong order of steps would show in the exit code and in err as well.
TEST(DecideStartTest, HelpAndVersionNeedNoSession) {
  const auto no_session = []() -> platform::SessionCheck {
    ADD_FAILURE() << "the session was looked at";
    return {"no X display: DISPLAY is not set", ""};
  };
  // The option stands behind a file name on purpose: help is answered wherever --help is found,
  // not just in first place.
  const StartDecision help = DecideStart({"x.cr", "--help"}, kProgram, no_session);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out,
            std::string("prog ") + SuiteVersion() +
                ": what it is\nAufruf: prog [FILE]\nDateien: a file here\nEinstellungen: " +
                SettingsLocation() + "\n");
  EXPECT_EQ(help.err, "");
  const StartDecision version = DecideStart({"--version"}, kProgram, no_session);
  EXPECT_EQ(version.exit_code, 0);
  // The version is compared with the macro here, not with SuiteVersion() as in the help text
  // above, so a wrong SuiteVersion() cannot simply agree with itself.
  EXPECT_EQ(version.out,
            std::string("prog ") + VELMOR_EXPECTED_VERSION + "\n" + SuiteLicence() + "\n");
  EXPECT_NE(SuiteLicence().find("MIT-Lizenz"), std::string::npos);
}

// The first string of a SessionCheck is an error, the second a warning. An error ends the start
// with code 1 and the warning beside it is dropped; a warning alone goes to err while exit_code
// stays empty, so the program still runs.
TEST(DecideStartTest, SessionErrorEndsAndWarningIsShownOnce) {
  const StartDecision refused = DecideStart({}, kProgram, [] {
    return platform::SessionCheck{"it lacks X", "ignored"};
  });
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "prog: it lacks X\n");
  EXPECT_EQ(refused.out, "");

  const auto limited = [] { return platform::SessionCheck{"", "a limit"}; };
  const StartDecision warned = DecideStart({"x.cr"}, kProgram, limited);
  EXPECT_EQ(warned.exit_code, std::nullopt);
  EXPECT_EQ(warned.err, "prog: a limit\n");
  // DecideStart keeps no memory of having warned: the caller passes show_warning=false to silence
  // it.
  EXPECT_EQ(DecideStart({}, kProgram, limited, /*show_warning=*/false).err, "");
  EXPECT_EQ(DecideStart({}, kProgram, Fine).err, "");
}

// What the stop command says for each outcome of its call, and the exit code. It says there
// is nothing to stop only when every program of this user was asked and answered.
TEST(StopCommandTest, SaysWhatWasStopped) {
  const std::string nothing =
      "prog: nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung.\n";
  // Begins with a semicolon because it is appended to the list of programs that could not be
  // reached.
  const std::string unknown = "; ob dort ein Skript oder eine Abtastung läuft, ist unbekannt.\n";
  // Each row gives the outcome of the call, then the expected exit code, stdout and stderr. One
  // unanswered program, one unreached program or an error is enough for code 1, even when
  // something was stopped. Stdout then holds the counts if a script or scan was stopped and is
  // otherwise empty, since "nothing to stop" would claim too much. The rows with counts of 0, 1
  // and 2 also pin the singular and plural forms.
  const struct {
    const char* name;
    int scripts, scans, idle, unanswered;
    std::string error;
    std::vector<std::string> unreached;
    int exit_code;
    std::string out, err;
  } cases[] = {
      {"nothing runs", 0, 0, 0, 0, "", {}, 0, nothing, ""},
      {"programs idle", 0, 0, 2, 0, "", {}, 0, nothing, ""},
      {"one of each", 1, 1, 1, 0, "", {}, 0, "prog: gestoppt: 1 Skript, 1 Abtastung.\n", ""},
      {"two scripts", 2, 0, 0, 0, "", {}, 0, "prog: gestoppt: 2 Skripte, 0 Abtastungen.\n", ""},
      {"one stuck",
       1,
       0,
       0,
       1,
       "",
       {},
       1,
       "prog: gestoppt: 1 Skript, 0 Abtastungen.\n",
       "prog: 1 Programm antwortet nicht.\n"},
      {"only stuck", 0, 0, 0, 2, "", {}, 1, "", "prog: 2 Programme antworten nicht.\n"},
      {"no call", 0, 0, 0, 0, "a reason", {}, 1, "", "prog: a reason\n"},
      {"a folder refused, a script stopped elsewhere",
       1,
       0,
       0,
       0,
       "a reason",
       {},
       1,
       "prog: gestoppt: 1 Skript, 0 Abtastungen.\n",
       "prog: a reason\n"},
      {"a runner without inbox",
       0,
       0,
       0,
       0,
       "",
       {"velmor_prog (PID 7)"},
       1,
       "",
       "prog: nicht erreichbar: velmor_prog (PID 7)" + unknown},
      {"idle ones and two without inbox",
       0,
       0,
       2,
       0,
       "",
       {"velmor_prog (PID 7)", "tamrix (PID 9)"},
       1,
       "",
       "prog: nicht erreichbar: velmor_prog (PID 7), tamrix (PID 9)" + unknown},
      {"one stopped, one without inbox",
       0,
       1,
       0,
       0,
       "",
       {"tamrix (PID 9)"},
       1,
       "prog: gestoppt: 0 Skripte, 1 Abtastung.\n",
       "prog: nicht erreichbar: tamrix (PID 9)" + unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    std::chrono::milliseconds bound{0};
    const auto code = RunStopCommand("prog", {"--stop"}, out, err, [&](auto given) {
      bound = given;
      return platform::StopOutcome{c.scripts, c.scans, c.idle, c.unanswered, c.error, c.unreached};
    });
    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(bound, kStopAnswerBound);
  }
}

// An empty result leaves the arguments to the rest of the start. That holds without --stop and
// also when --help or --version stands beside it, in either order. With a file beside it, --stop
// is a usage error with code 2, and no call goes out.
TEST(StopCommandTest, OnlyAnExactStopSendsTheCall) {
  const auto never = [](std::chrono::milliseconds) {
    ADD_FAILURE() << "a call was sent";
    return platform::StopOutcome{};
  };
  // The streams are shared by all the calls below, so the two final comparisons also prove that
  // the calls with an empty result wrote nothing.
  std::ostringstream out, err;
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"x.cr"}, {"--stop", "--help"}, {"--version", "--stop"}}) {
    EXPECT_EQ(RunStopCommand("prog", arguments, out, err, never), std::nullopt);
  }
  EXPECT_EQ(RunStopCommand("prog", {"--stop", "x.cr"}, out, err, never), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "prog: --stop steht allein.\nUsage: prog --stop\n");
}

// The real programs, run as from a shell without a display.
using Outcome = testing::ProgramOutcome;

// The assignments in environment follow the -u options, so a case can set one of the removed
// variables again. The parts are joined unquoted and split by the shell: "--seed 5" arrives as two
// arguments, and a value with a space would need its own quotes.
Outcome RunProgram(const std::string& environment, const std::string& program,
                   const std::string& args) {
  return testing::RunShellCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "
      "-u QT_QPA_PLATFORM " +
          environment + " " + VELMOR_BIN_DIR + "/" + program + " " + args,
      "program-start");
}

// The parameter is the file name of the program, which is also the name it must print in its own
// messages.
class ProgramTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramTest, AnswersHelpAndVersionWithoutADisplay) {
  const std::string name = GetParam();
  const Outcome help = RunProgram("", name, "--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.err, "");
  // A result of 0 from rfind with position 0 means that the text starts with this prefix.
  EXPECT_EQ(help.out.rfind(name + " " + VELMOR_EXPECTED_VERSION + ": ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\nAufruf: " + name), std::string::npos) << help.out;
  // The child inherits XDG_CONFIG_HOME from the test, so both sides name the same folder. The
  // variable has to be set, as a std::string cannot be made from a null pointer.
  EXPECT_NE(help.out.find("\nEinstellungen: " + std::string(std::getenv("XDG_CONFIG_HOME")) +
                          "/velmor2/"),
            std::string::npos)
      << help.out;

  const Outcome version = RunProgram("", name, "--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, name + " " + VELMOR_EXPECTED_VERSION + "\n" + SuiteLicence() + "\n");
}

// The reason depends on which variables are set, so each row adds one to the emptied environment.
// The comparison is exact: a further line from Qt or another library on stderr would fail it.
TEST_P(ProgramTest, WithoutAUsableDisplaySaysWhyInOneLine) {
  const std::string name = GetParam();
  const struct {
    const char* environment;
    std::string error;
  } cases[] = {
      {"", "no X display: DISPLAY is not set"},
      {"XDG_SESSION_TYPE=wayland",
       "no X display: this Wayland session has no XWayland; the suite needs an X11 session or "
       "XWayland"},
      {"WAYLAND_DISPLAY=wayland-0",
       "cannot connect to the Wayland compositor 'wayland-0' and there is no X display: run the "
       "suite and the browser under XWayland (X11), or use a desktop portal"},
      {"DISPLAY=:4711", "no X display: cannot open ':4711'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    const Outcome outcome = RunProgram(c.environment, name, "");
    EXPECT_NE(outcome.exit_code, 0);
    EXPECT_EQ(outcome.err, name + ": " + c.error + "\n");
    EXPECT_EQ(outcome.out, "");
  }
  // Started hidden by the runner, the reader says it the same way.
  if (name == "tamrix") {
    EXPECT_EQ(RunProgram("", name, "hidden").err, "tamrix: no X display: DISPLAY is not set\n");
  }
}

// From a desktop's key binding, where no program of the suite runs (the test's own runtime
// folder): no display needed, and nothing to stop is no failure.
TEST_P(ProgramTest, StopWithNothingRunningSaysSo) {
  const std::string name = GetParam();
  if (name == "config") GTEST_SKIP() << "the setup tool runs no script and no scan";
  const Outcome stop = RunProgram("", name, "--stop");
  EXPECT_EQ(stop.exit_code, 0);
  EXPECT_EQ(stop.out,
            name + ": nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung.\n");
  EXPECT_EQ(stop.err, "");
  EXPECT_NE(RunProgram("", name, "--help").out.find(name + " --stop"), std::string::npos);
}

// velmor_table is not in this list because its help starts with "Aufruf: " instead of its name and
// version; the TableStartTest cases cover it.
INSTANTIATE_TEST_SUITE_P(Suite, ProgramTest, ::testing::Values("velmor_prog", "tamrix", "config"));

// Without a display the practice table says so in one line too, as the other programs do,
// instead of Qt's lines about its plugins.
TEST(TableStartTest, WithoutADisplaySaysWhyInOneLine) {
  const Outcome outcome = RunProgram("", "velmor_table", "--seed 5");
  EXPECT_NE(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "velmor_table: no X display: DISPLAY is not set\n");
  EXPECT_EQ(outcome.out, "");
}

// The practice table keeps its own help text, but answers it too without a display, and
// names the licence in its version as the others do.
TEST(TableStartTest, AnswersHelpAndVersionWithoutADisplay) {
  // The last entry shows that help is still answered after another option that takes a value.
  for (const char* option : {"--help", "-h", "--seed 5 --help"}) {
    SCOPED_TRACE(option);
    const Outcome help = RunProgram("", "velmor_table", option);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Aufruf: ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("velmor_table [Optionen]\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n  --seed <N> "), std::string::npos) << help.out;
  }
  const Outcome version = RunProgram("", "velmor_table", "--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out,
            std::string("velmor_table ") + VELMOR_EXPECTED_VERSION + "\n" + SuiteLicence() + "\n");
}

}  // namespace
}  // namespace velmor
