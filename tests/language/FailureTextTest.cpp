#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/SuiteError.h"
#include "platform/StopCommand.h"
#include "platform/StopInbox.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/simulation/SimulationCommand.h"
#include "tests/shared/ScopedEnv.h"
#include "tests/shared/TempFolder.h"
#include "ui/Translation.h"

// Failures of the code without windows, in each language where the user reads them: the German
// being today's texts, the English keeping every line number.
namespace velmor {
namespace {

namespace fs = std::filesystem;

constexpr platform::SuiteLanguage kLanguages[] = {platform::SuiteLanguage::kGerman,
                                                  platform::SuiteLanguage::kEnglish};

bool IsGerman(platform::SuiteLanguage language) {
  return language == platform::SuiteLanguage::kGerman;
}

// What --simulate tells on its error stream; {dir} in a case stands for its folder.
class SimulateFailureTest : public ::testing::Test {
 protected:
  SimulateFailureTest() {
    testing::WriteRawFile(Path("bad.txt"), "1 2\n3 x\n");
    testing::WriteRawFile(Path("empty.txt"), " \n");
    fs::create_directory(Path("folder.txt"));
    testing::WriteRawFile(Path("fine.cr"), "VAR a\nBEGIN\nSETZEN a\nDREHEN\n");
    testing::WriteRawFile(Path("undeclared.cr"), "VAR a\nSETZEN b\nDREHEN\n");
    testing::WriteRawFile(Path("no-name.cr"), "VAR a\n// c\nVAR\n");
    testing::WriteRawFile(Path("no-end.cr"), "VAR a\nIF a = 1 THEN\nDREHEN\n");
  }

  std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }

  // The error stream, with the folder written as {dir}.
  std::string Answer(std::vector<std::string> arguments, const Texts& texts) const {
    for (std::string& argument : arguments) {
      if (argument.rfind("{dir}/", 0) == 0) argument = Path(argument.substr(6));
    }
    std::ostringstream out, err;
    simulation_code_ = runner::simulation::RunSimulationCommand(arguments, out, err, texts);
    std::string text = err.str();
    const std::string dir = folder_.path().string();
    for (std::size_t at; (at = text.find(dir)) != std::string::npos;)
      text.replace(at, dir.size(), "{dir}");
    return text;
  }

  testing::TempFolder folder_;
  mutable std::optional<int> simulation_code_;
};

TEST_F(SimulateFailureTest, SpeaksTheChosenLanguage) {
  const struct {
    std::vector<std::string> arguments;
    const char* german;
    const char* english;
  } cases[] = {
      // a file's failure wrapped in another, both in one language
      {{"--simulate", "{dir}/fine.cr", "--numbers", "{dir}/bad.txt"},
       "velmor_prog: {dir}/bad.txt: Zeile 2: \"x\" ist keine Zahl von 0 bis 36.\n",
       "velmor_prog: {dir}/bad.txt: Line 2: \"x\" is not a number from 0 to 36.\n"},
      {{"--simulate", "{dir}/fine.cr", "--numbers", "{dir}/empty.txt"},
       "velmor_prog: {dir}/empty.txt: Keine Zahlen gefunden.\n",
       "velmor_prog: {dir}/empty.txt: No numbers found.\n"},
      {{"--simulate", "{dir}/fine.cr", "--numbers", "{dir}/folder.txt"},
       "velmor_prog: {dir}/folder.txt ist ein Ordner, keine Datei.\n",
       "velmor_prog: {dir}/folder.txt is a folder, not a file.\n"},
      {{"--simulate", "{dir}/fine.cr", "--numbers", "{dir}/missing.txt"},
       "velmor_prog: Die Datei {dir}/missing.txt kann nicht gelesen werden.\n",
       "velmor_prog: The file {dir}/missing.txt cannot be read.\n"},
      {{"--simulate", "{dir}/fine.cr", "--csv", "{dir}/bad.txt/rows.csv"},
       "velmor_prog: Die Datei {dir}/bad.txt/rows.csv kann nicht geschrieben werden.\n",
       "velmor_prog: The file {dir}/bad.txt/rows.csv cannot be written.\n"},
      // the script's own errors, from the sessions' interpreters
      {{"--simulate", "{dir}/undeclared.cr", "--games", "3"},
       "velmor_prog: Variable \"b\" nicht vorhanden.  Zeile 2\n",
       "velmor_prog: Variable \"b\" not declared.  Line 2\n"},
      {{"--simulate", "{dir}/no-name.cr", "--sessions", "3"},
       "velmor_prog: Name fehlt nach \"VAR\".  Zeile 3\n",
       "velmor_prog: Name missing after \"VAR\".  Line 3\n"},
      {{"--simulate", "{dir}/no-end.cr"},
       "velmor_prog: \"end\" fehlt.\n",
       "velmor_prog: \"end\" missing.\n"},
  };
  for (const platform::SuiteLanguage language : kLanguages) {
    const auto texts = SuiteTexts(language);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.arguments[3 < c.arguments.size() ? 3 : 1]);
      EXPECT_EQ(Answer(c.arguments, *texts), IsGerman(language) ? c.german : c.english);
      EXPECT_EQ(simulation_code_, 1);
    }
  }
}

// A failure keeps its German as what() (the logs, the tests), whatever the user reads.
TEST(FailureTextTest, GameLogFailureIsGermanAsWhatAndTheUsersLanguageAsText) {
  testing::TempFolder folder;
  const fs::path blocked = folder.path() / "state";
  testing::WriteRawFile(blocked, "a file where the log's folder belongs");
  const QString logs = QString::fromStdString((blocked / "logs").string());
  runner::gamelog::GameRecord game;
  game.time = QDateTime::currentDateTime();
  try {
    runner::gamelog::AppendGame(logs, game);
    FAIL() << "a log under a file was written";
  } catch (const SuiteError& e) {
    const std::string german = "Spielprotokoll nicht geschrieben: " + logs.toStdString() +
                               ": Ordner kann nicht "
                               "angelegt werden";
    EXPECT_EQ(e.what(), german);
    EXPECT_EQ(e.Text(*SuiteTexts(platform::SuiteLanguage::kGerman)), german);
    EXPECT_EQ(e.Text(*SuiteTexts(platform::SuiteLanguage::kEnglish)),
              "Game log not written: " + logs.toStdString() + ": cannot create the folder");
  }
}

TEST(FailureTextTest, StopCallsThatCannotReachSayWhyInTheUsersLanguage) {
  testing::TempFolder temp;
  const fs::path runtime = temp.path() / "runtime";
  fs::create_directories(runtime / "velmor2");
  ::chmod((runtime / "velmor2").c_str(), 0755);  // others could enter it
  testing::ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
  // The reason is the system's own English in both.
  const std::string reason = (runtime / "velmor2").string() + " is not a folder of this user alone";
  // This system's inbox, and the answer of one that takes no stop calls at all.
  platform::StopOutcome unsupported;
  unsupported.unsupported = VELMOR_SOURCE(
      "velmor::platform::StopInbox",
      "--stop gibt es unter Windows nicht: dort wirkt die Stopptaste in jedem Fenster.");
  for (const platform::SuiteLanguage language : kLanguages) {
    const auto texts = SuiteTexts(language);
    EXPECT_EQ(platform::OpenStopInbox(*texts).failure,
              (IsGerman(language) ? "Stopp-Aufrufe (--stop) erreichen dieses Programm nicht: "
                                  : "Stop calls (--stop) cannot reach this program: ") +
                  reason);
    std::ostringstream out, err;
    EXPECT_EQ(RunStopCommand(
                  "prog", {"--stop"}, out, err, [&](auto) { return unsupported; }, *texts),
              1);
    EXPECT_EQ(out.str() + err.str(),
              IsGerman(language)
                  ? "prog: --stop gibt es unter Windows nicht: dort wirkt die Stopptaste in jedem "
                    "Fenster.\n"
                  : "prog: There is no --stop on Windows: the stop key works there in every "
                    "window.\n");
  }
}

}  // namespace
}  // namespace velmor
