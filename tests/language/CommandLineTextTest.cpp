#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/Text.h"
#include "platform/StopCommand.h"
#include "ui/Translation.h"

namespace velmor {
namespace {

TEST(FillTextTest, PutsEachArgumentWhereItsNumberStands) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string> args;
    const char* expected;
  } cases[] = {
      {"%1: %2", {"a", "b"}, "a: b"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1 and %1", {"x"}, "x and x"},
      {"%1 %3", {"a"}, "a "},  // a missing argument is left out
      {"100 % sure, %", {}, "100 % sure, %"},
      {"%0 %a %", {"a"}, "%0 %a %"},
      {"%1", {"%2"}, "%2"},  // an argument is not looked into
  };
  for (const auto& c : cases) EXPECT_EQ(FillText(c.pattern, c.args), c.expected) << c.pattern;
}

// What --stop answers in each language, the German being today's texts (ProgramStartTest).
TEST(StopAnswerTest, SpeaksTheChosenLanguage) {
  const struct {
    platform::StopOutcome outcome;
    const char* german;
    const char* english;
  } cases[] = {
      {{0, 0, 2, 0, "", {}},
       "prog: nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung.\n",
       "prog: nothing to stop: no script and no scan is running.\n"},
      {{1, 2, 0, 0, "", {}},
       "prog: gestoppt: 1 Skript, 2 Abtastungen.\n",
       "prog: stopped: 1 script, 2 scans.\n"},
      {{0, 0, 0, 2, "", {}},
       "prog: 2 Programme antworten nicht.\n",
       "prog: 2 programs do not answer.\n"},
      {{0, 0, 0, 0, "", {"tamrix (PID 9)"}},
       "prog: nicht erreichbar: tamrix (PID 9); ob dort ein Skript oder eine Abtastung läuft, ist "
       "unbekannt.\n",
       "prog: not reachable: tamrix (PID 9); whether a script or a scan is running there is "
       "unknown.\n"},
  };
  for (const platform::SuiteLanguage language :
       {platform::SuiteLanguage::kGerman, platform::SuiteLanguage::kEnglish}) {
    const auto texts = SuiteTexts(language);
    for (const auto& c : cases) {
      std::ostringstream out, err;
      RunStopCommand(
          "prog", {"--stop"}, out, err, [&](auto) { return c.outcome; }, *texts);
      EXPECT_EQ(out.str() + err.str(),
                language == platform::SuiteLanguage::kGerman ? c.german : c.english);
    }
    std::ostringstream out, err;
    RunStopCommand(
        "prog", {"--stop", "x.cr"}, out, err, [](auto) { return platform::StopOutcome{}; }, *texts);
    EXPECT_EQ(err.str(), language == platform::SuiteLanguage::kGerman
                             ? "prog: --stop steht allein.\nUsage: prog --stop\n"
                             : "prog: --stop stands alone.\nUsage: prog --stop\n");
  }
}

}  // namespace
}  // namespace velmor
