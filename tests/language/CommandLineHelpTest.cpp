// The running programs' --help, --version and usage errors in German and English, chosen by
// VELMOR_LANG, read as a user reads them from a shell without a display.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/shared/ProgramRun.h"

namespace {

using Outcome = velmor::testing::ProgramOutcome;

Outcome RunIn(const std::string& language, const std::string& program, const std::string& args) {
  // Every variable of the choice is set, so the machine's locale has no say. The practice
  // table parses its options once Qt runs: offscreen, since there is no display.
  return velmor::testing::RunShellCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C "
      "QT_QPA_PLATFORM=offscreen VELMOR_LANG=" +
          language + " " + VELMOR_BIN_DIR + "/" + program + " " + args,
      "command-line-help");
}

// Whether one line of text begins with start.
bool HasLineStarting(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

enum class Stream { kOut, kErr };

TEST(CommandLineHelpTest, EachProgramAnswersInTheChosenLanguage) {
  const std::string licence = "Copyright (c) 2026 The Velmor developers. ";
  const std::string config = std::string("config ") + VELMOR_EXPECTED_VERSION + ": ";
  const struct {
    const char* program;
    const char* arguments;
    int exit_code;
    Stream stream;
    std::string german;  // the beginning of a line in each language
    std::string english;
  } cases[] = {
      {"velmor_prog", "--help", 0, Stream::kOut, "Aufruf: velmor_prog [SKRIPT.cr]   (das Skript",
       "Usage: velmor_prog [SCRIPT.cr]   (the script"},
      {"velmor_prog", "--help", 0, Stream::kOut,
       "Dateien: das Spielprotokoll (Protokoll > Spiele aufzeichnen), eine Datei am Tag: ",
       "Files: the game log (Log > Record games), one file a day: "},
      {"velmor_prog", "--help", 0, Stream::kOut, "          (stoppt jedes laufende Skript",
       "         (stops every running script"},
      {"velmor_prog", "--version", 0, Stream::kOut, licence + "MIT-Lizenz; die Lizenzen",
       licence + "MIT licence; the licences"},
      {"velmor_prog", "--simulate x.cr --games 0", 2, Stream::kErr,
       "Aufruf: velmor_prog --simulate SKRIPT [--games G]",
       "Usage: velmor_prog --simulate SCRIPT [--games G]"},
      {"tamrix", "--help", 0, Stream::kOut, "Aufruf: tamrix [hidden] [--box-at-spin HEX]",
       "Usage: tamrix [hidden] [--box-at-spin HEX]"},
      {"tamrix", "--help", 0, Stream::kOut, "Dateien: screenshot/log.txt und screenshot/NNNN.jpg",
       "Files: screenshot/log.txt and screenshot/NNNN.jpg"},
      {"tamrix", "--help", 0, Stream::kOut, "Einstellungen: ", "Settings: "},
      {"tamrix", "--version", 0, Stream::kOut, licence + "MIT-Lizenz", licence + "MIT licence"},
      {"tamrix", "--stop x.cr", 2, Stream::kErr, "tamrix: --stop steht allein.",
       "tamrix: --stop stands alone."},
      {"config", "--help", 0, Stream::kOut,
       config + "das Einrichtungsprogramm des Tisches: legt die 48 Punkte",
       config + "the table setup tool: places the 48 table points"},
      {"config", "--help", 0, Stream::kOut, "Aufruf: config   (ohne Argumente)",
       "Usage: config   (no arguments)"},
      {"config", "-h", 0, Stream::kOut, "Dateien: velmor_all.inf im aktuellen Ordner (Speichern",
       "Files: velmor_all.inf in the current folder (Save"},
      {"config", "--version", 0, Stream::kOut, licence + "MIT-Lizenz", licence + "MIT licence"},
      {"velmor_table", "--help", 0, Stream::kOut, "Optionen:", "Options:"},
      {"velmor_table", "--help", 0, Stream::kOut,
       "  --seed <N>              Startwert des Kessels (0 .. 4294967295).",
       "  --seed <N>              Seed of the wheel (0 .. 4294967295)."},
      {"velmor_table", "-h", 0, Stream::kOut, "  --log <DATEI> ", "  --log <FILE> "},
      // After one of Qt's own options the help is answered once Qt runs.
      {"velmor_table", "-style fusion --help", 0, Stream::kOut, "Aufruf: ", "Usage: "},
      {"velmor_table", "--version", 0, Stream::kOut, licence + "MIT-Lizenz",
       licence + "MIT licence"},
      // Qt's own error texts, said again in each language.
      {"velmor_table", "--bogus", 2, Stream::kErr, "Unbekannte Option 'bogus'.",
       "Unknown option 'bogus'."},
      {"velmor_table", "--bogus -x", 2, Stream::kErr, "Unbekannte Optionen: bogus, x.",
       "Unknown options: bogus, x."},
      {"velmor_table", "--seed", 2, Stream::kErr, "Wert fehlt nach '--seed'.",
       "Missing value after '--seed'."},
      {"velmor_table", "--hover=1", 2, Stream::kErr, "Unerwarteter Wert nach '--hover'.",
       "Unexpected value after '--hover'."},
      {"velmor_table", "--seed x", 2, Stream::kErr, "--seed braucht eine Zahl von 0 bis 4294967295",
       "--seed wants a number from 0 to 4294967295"},
      {"velmor_table", "extra", 2, Stream::kErr, "Unerwartetes Argument: extra",
       "Unexpected argument: extra"},
  };
  for (const auto& c : cases) {
    for (const char* language : {"de", "en"}) {
      SCOPED_TRACE(std::string(language) + ": " + c.program + " " + c.arguments);
      const Outcome outcome = RunIn(language, c.program, c.arguments);
      EXPECT_EQ(outcome.exit_code, c.exit_code);
      const std::string& shown = c.stream == Stream::kOut ? outcome.out : outcome.err;
      const std::string& expected = std::string(language) == "de" ? c.german : c.english;
      EXPECT_TRUE(HasLineStarting(shown, expected)) << "expected a line \"" << expected << "\" in\n"
                                                    << shown;
      // An answer on standard output has nothing besides it on standard error.
      if (c.stream == Stream::kOut) {
        EXPECT_EQ(outcome.err, "");
      }
    }
  }
}

}  // namespace
