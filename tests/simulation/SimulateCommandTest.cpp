/*
 * Runs the simulation command inside the test process with argument lists and compares its exit
 * code, output text and error text. Simulate collects the three into an Outcome, and the scripts
 * and number files it is given are written just before under fixed names in the test's folder. One
 * test instead starts the built program through a shell, to see that it works with the display
 * variables removed. Names must differ between tests that could run at the same time, since they
 * share that folder.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner/simulation/SimulationCommand.h"

namespace velmor::runner::simulation {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
  // Empty means that the arguments asked for no simulation at all, which is something else than a
  // run that ended with 0.
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

Outcome Simulate(std::vector<std::string> arguments) {
  std::ostringstream out, err;
  Outcome outcome;
  outcome.exit_code = RunSimulationCommand(arguments, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

std::string Scratch(const std::string& name) {
  const char* folder = std::getenv("VELMOR_TEST_TMP");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

// Returns the path, so that a call can stand directly in an argument list. The stream is a
// temporary: it is flushed and closed at the end of its statement, before the command opens the
// file.
std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = Scratch(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Stakes one chip on 17 in each game, spins, reads the number into e and prints it. The lines end
// in CRLF, so these runs cover that line end too.
const char kScript[] =
    "VAR z\r\nVAR e\r\nINIT e\r\nBEGIN\r\nz = 17\r\nSETZEN z\r\nDREHEN\r\nABFRAGEN e\r\nPRINT "
    "e\r\n";

TEST(SimulateCommand, WithoutTheSwitchItIsNotASimulation) {
  EXPECT_FALSE(Simulate({"script.cr"}).exit_code);
}

TEST(SimulateCommand, BadArgumentsAndFilesSayWhyAndFail) {
  const std::string script = WriteFile("bad-args.cr", kScript);
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string message;
  };
  // Exit code 2 stands for arguments that are refused, 1 for a file that cannot be used. The
  // numeric limits are tried one step beyond: 18446744073709551616 is 2 to the 64th, the first
  // value an unsigned 64-bit seed cannot hold.
  const std::vector<Case> cases = {
      {{"--simulate", script, "--games", "0"}, 2, "--games braucht eine ganze Zahl größer als 0"},
      {{"--simulate", script, "--sessions", "-3"}, 2, "--sessions braucht"},
      {{"--simulate", script, "--bank", "1.5"}, 2, "--bank braucht"},
      {{"--simulate", script, "--seed"}, 2, "--seed braucht einen Wert"},
      {{"--simulate", script, "--speed", "3"}, 2, "Unbekannte Angabe \"--speed\""},
      {{"--simulate", script, "--numbers", "a", "--log", "2026-01-01..2026-01-02"},
       2,
       "schließen sich aus"},
      {{"--simulate", script, "--log", "gestern"}, 2, "--log braucht VON..BIS"},
      {{"--simulate", Scratch("missing.cr")}, 1, "Cannot open file"},
      {{"--simulate", script, "--numbers", WriteFile("empty.txt", "\n")}, 1, "Keine Zahlen"},
      // Beyond the limits: the limit is named, nothing is cut or runs out of memory.
      {{"--simulate", script, "--games", "1000000001"}, 2, "--games darf höchstens 1000000000"},
      {{"--simulate", script, "--sessions", "99999999999999"},
       2,
       "--sessions darf höchstens 1000000"},
      {{"--simulate", script, "--bank", "1000000000000001"},
       2,
       "--bank darf höchstens 1000000000000000"},
      {{"--simulate", script, "--seed", "18446744073709551616"},
       2,
       "--seed geht von 0 bis 18446744073709551615"},
      {{"--simulate", script, "--numbers", ""}, 2, "--numbers braucht einen Dateinamen"},
      {{"--simulate", script, "--csv", ""}, 2, "--csv braucht einen Dateinamen"},
      {{"--simulate", script, "--numbers", Scratch("")}, 1, "ist ein Ordner, keine Datei"},
      {{"--simulate", script, "--numbers", "/dev/zero"}, 1, "ist zu groß: höchstens 16 MB"},
      {{"--simulate", script, "--numbers", WriteFile("control.txt", "5\n\x1b[2J\n")},
       1,
       "Zeile 2: \"\\x1B[2J\" ist keine Zahl"},
      // A file that cannot be written fails before a run of a billion games starts.
      {{"--simulate", script, "--games", "1000000000", "--csv", Scratch("no/such/folder.csv")},
       1,
       "kann nicht geschrieben werden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const Outcome outcome = Simulate(c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    if (c.exit_code != 0) {
      EXPECT_THAT(outcome.err, StartsWith("velmor_prog: "));
      EXPECT_THAT(outcome.err, HasSubstr(c.message));
      // Unlike a script error, which still prints its figures, these failures leave the output
      // empty.
      EXPECT_EQ(outcome.out, "");
    }
  }
}

// The figures up to the error are printed; the error as the runner's box shows it.
TEST(SimulateCommand, ScriptErrorsAreReportedWithTheirLine) {
  const Outcome outcome =
      Simulate({"--simulate", WriteFile("error.cr", "VAR z\nBEGIN\nDREHEN\nINC y\n")});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_THAT(outcome.out, HasSubstr("ended_error: 1\n"));
  EXPECT_EQ(outcome.err, "velmor_prog: Variable \"y\" nicht vorhanden.  Zeile 4\n");

  // The IF has no END, so the script fails as a whole; just the start of the message is pinned.
  const Outcome unbalanced =
      Simulate({"--simulate", WriteFile("broken.cr", "VAR z\nBEGIN\nIF z = 1 THEN\n")});
  EXPECT_EQ(unbalanced.exit_code, 1);
  EXPECT_THAT(unbalanced.err, StartsWith("velmor_prog: "));
}

TEST(SimulateCommand, NumbersFromAFileAndTheGameRowsAsCsv) {
  const std::string csv = Scratch("rows.csv");
  const Outcome outcome = Simulate({"--simulate", WriteFile("file.cr", kScript), "--numbers",
                                    WriteFile("numbers.txt", "17\n3, 17\n"), "--games", "10",
                                    "--bank", "5", "--csv", csv});
  // Running out of numbers is a normal end with exit code 0, though ten games were asked for and
  // three played. The bank goes 5 - 1 + 36 = 40, then 39, then 39 - 1 + 36 = 74.
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_THAT(outcome.out, HasSubstr("games: 3\n"));
  EXPECT_THAT(outcome.out, HasSubstr("ended_out_of_numbers: 1\n"));
  EXPECT_THAT(outcome.out, HasSubstr("final_bank_max: 74\n"));  // 5 - 3 + 2 * 36
  EXPECT_THAT(outcome.out, HasSubstr("print e: 17.00\n"));
  std::ifstream rows(csv);
  std::stringstream text;
  text << rows.rdbuf();
  EXPECT_EQ(text.str(),
            "session,game,number,stakes,win,bank\n1,1,17,1,36,40\n1,2,3,1,0,39\n"
            "1,3,17,1,36,74\n");
}

// The built program answers on a machine without a display.
// The demo plays four games and counts them: a session of four games must show all four.
// Editors on Windows start a UTF-8 file with a byte order mark; the numbers after it count.
TEST(SimulateCommand, ANumberFileMayBeginWithAByteOrderMark) {
  const std::string script = WriteFile("bom.cr", kScript);
  // The mark is a string literal of its own because a hex escape takes in all hex digits that
  // follow: joined to the text, \xBF17 would be one escape.
  const Outcome outcome = Simulate({"--simulate", script, "--games", "2", "--numbers",
                                    WriteFile("bom.txt",
                                              "\xEF\xBB\xBF"
                                              "17\n5\n")});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_THAT(outcome.out, HasSubstr("print e: 5.00\n"));
}

TEST(SimulateCommand, TheDemoCountsEveryGameItPlayed) {
  const Outcome outcome = Simulate({"--simulate", VELMOR_DEMO_SCRIPT, "--games", "4"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_THAT(outcome.out, HasSubstr("print spiele: 4.00\n"));
}

TEST(SimulateCommand, TheProgramNeedsNoDisplay) {
  // Both streams go to one file, so anything printed ahead of the summary, a display warning for
  // instance, breaks the check of the first line.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                              VELMOR_PROG + " --simulate " + WriteFile("nodisplay.cr", kScript) +
                              " --games 100 --sessions 3 >" + Scratch("nodisplay.out") + " 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only after
  // a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream out(Scratch("nodisplay.out"));
  std::string first;
  std::getline(out, first);
  EXPECT_EQ(first, "sessions: 3");
}

}  // namespace
}  // namespace velmor::runner::simulation
