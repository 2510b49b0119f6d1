#include <gmock/gmock.h>

#include "base/SuiteError.h"
#include "tests/script/EngineFixture.h"

namespace velmor::script::testing {
namespace {

using ::testing::ElementsAre;

using StepTest = EngineTest;

// Steps once per entry and records the counter and the caption after each step.
struct Trace {
  // The counter after the step, so a wrap or a skipped block is already included.
  std::vector<int> lines;
  // On a wrapping step this differs from the counter, because the caption is set before the wrap.
  std::vector<std::string> captions;
};

Trace TraceSteps(FakeHost& host, ScriptEngine& engine, int steps) {
  Trace trace;
  for (int i = 0; i < steps; ++i) {
    engine.ScriptStep();
    trace.lines.push_back(engine.CurrentLine());
    trace.captions.push_back(host.last_caption);
  }
  return trace;
}

TEST_F(StepTest, CounterRunsPastTheEndThenWrapsToBegin) {
  // Five lines: index 5 is the idle step, and 6 exceeds the line count and wraps to BEGIN at 1.
  // The INC lines run at 2, 3, 4 and again at 2, 3, which makes 5.
  Prepare({"VAR a", "BEGIN", "INC a", "INC a", "INC a"});
  const Trace trace = TraceSteps(host, engine, 7);
  EXPECT_THAT(trace.lines, ElementsAre(2, 3, 4, 5, 1, 2, 3));
  EXPECT_THAT(trace.captions, ElementsAre("(2)", "(3)", "(4)", "(5)", "(6)", "(2)", "(3)"));
  EXPECT_EQ(ValueOf("A"), 5);
}

TEST_F(StepTest, WithoutBeginTheFirstLineRunsFromTheSecondPass) {
  Prepare({"VAR a", "INC a", "x"});
  const Trace trace = TraceSteps(host, engine, 6);
  EXPECT_THAT(trace.lines, ElementsAre(1, 2, 3, 0, 1, 2));
  EXPECT_THAT(trace.captions, ElementsAre("(1)", "(2)", "(3)", "(4)", "(1)", "(2)"));
  EXPECT_EQ(ValueOf("A"), 2);
}

TEST_F(StepTest, NothingHappensWhenNotRunning) {
  engine.ScriptStep();
  Prepare({"FIN"});
  Steps(1);  // index 1 is past the end: nothing
  Steps(1);  // wraps to FIN
  EXPECT_FALSE(engine.ScriptRunning());
  host.log.clear();
  // Steps after FIN do not even write a caption, so "(2)" from the wrapping step remains.
  Steps(3);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(host.last_caption, "(2)");
}

TEST_F(StepTest, ShortLinesCommentsAndDeclarationsDoNothing) {
  // "//INC" is one word and no comment mark, but it matches no statement either. The bare IF lacks
  // THEN in its place, so it tests nothing; it does count in the balance, which the END evens out.
  Prepare({"BEGIN", "x", "", "// INC a", "//INC", "VAR a", "INIT a", "END", "IF"});
  host.lines[5] = "VAR b";  // the steps never declare
  Steps(9);
  EXPECT_TRUE(engine.ScriptRunning());
  EXPECT_TRUE(host.errors.empty());
  // With position 0, rfind tests for a prefix: nothing but captions may have been logged.
  for (const std::string& call : host.log) EXPECT_EQ(call.rfind("Caption", 0), 0u) << call;
}

TEST_F(StepTest, FinStopsAndTheCaptionStays) {
  Prepare({"BEGIN", "fin", "INC a"});
  Steps(1);
  EXPECT_FALSE(engine.ScriptRunning());
  EXPECT_THAT(host.log,
              ElementsAre("Caption (1)", "Stop off", "Run on", "Editor on", "Colour window"));
}

TEST_F(StepTest, RandomDrawsGoOnAcrossRuns) {
  // Two draws a run, six in all. A Run clears the variable but not the random state; if it did,
  // each run would begin again with 0 and 1.
  Prepare({"VAR r", "BEGIN", "RANDOM r"});
  std::vector<Value> draws;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) engine.PrepareRun();
    Steps(1);
    draws.push_back(ValueOf("R"));
    Steps(3);  // past the end, BEGIN, RANDOM again
    draws.push_back(ValueOf("R"));
  }
  EXPECT_THAT(draws, ElementsAre(0, 1, 31, 7, 10, 24));
}

TEST_F(StepTest, RandomDoesNotDrawForAMissingVariable) {
  // The variable is looked up before the draw, so a failing line does not shift the sequence.
  Prepare({"BEGIN", "RANDOM r"});
  Steps(1);
  EXPECT_EQ(engine.RandomState(), 0u);
}

TEST_F(StepTest, SetzenBetsOnTheNearestFieldHalvesToEven) {
  // Rounding comes before the cut to 16 bits: -65536.5 goes to the even -65536 and then to 0. -1
  // wraps to 65535, 65541 - 65536 leaves 5, and 1e30 is stored as a multiple of 65536, which
  // leaves 0.
  const std::pair<const char*, int> cases[] = {
      {"2.5", 2},    {"3.5", 4},   {"17", 17},  {"-0.5", 0},       {"42.49", 42},   {"36.5", 36},
      {"-1", 65535}, {"65541", 5}, {"1e30", 0}, {"4294967297", 1}, {"-65536.5", 0},
  };
  for (const auto& [value, field] : cases) {
    SCOPED_TRACE(value);
    Prepare({"VAR v", "BEGIN", std::string("v = ") + value, "SETZEN v"});
    Steps(2);
    EXPECT_THAT(host.log,
                ElementsAre("Caption (2)", "Caption (3)", "PlaceBet 1 " + std::to_string(field)));
  }
}

TEST_F(StepTest, SetzenRefusesAValueWithoutAField) {
  // The literal exceeds the range of the number type and becomes infinity. The assignment accepts
  // it; the bet is where it is refused, since infinity has no low 16 bits.
  Prepare({"VAR v", "BEGIN", "v = 1e99999", "SETZEN v"});
  Steps(2);
  EXPECT_THAT(host.errors, ElementsAre("Kein Feld f\xC3\xBCr den Wert \"INF\".  Zeile 4"));
  EXPECT_TRUE(host.bets.empty());
}

TEST_F(StepTest, DrehenSpinsAndHandsOverToThePauseTimer) {
  Prepare({"BEGIN", "drehen"});
  Steps(1);
  EXPECT_THAT(host.log, ElementsAre("Caption (1)", "SpinWheel", "StepTimer off", "SpinPause on"));
  // The run stays on while the step timer is off: the pause is a matter of the timers, not of the
  // engine's state.
  EXPECT_TRUE(engine.ScriptRunning());
}

TEST_F(StepTest, AbfragenStoresTheReadersWholeNumber) {
  // Leading blanks, a sign and both hexadecimal forms are accepted.
  const std::pair<const char*, Value> cases[] = {{"17", 17}, {"255", 255}, {"  7", 7},
                                                 {"-3", -3}, {"$1F", 31},  {"0x10", 16}};
  for (const auto& [erg, value] : cases) {
    SCOPED_TRACE(erg);
    Prepare({"VAR n", "BEGIN", "ABFRAGEN n"});
    host.erg_results = {erg};
    Steps(1);
    EXPECT_THAT(host.log, ElementsAre("Caption (2)", "Query"));
    EXPECT_EQ(ValueOf("N"), value);
  }
}

// A result that is no whole number is an exception out of the step; the run goes on.
TEST_F(StepTest, AbfragenRefusesAResultThatIsNoWholeNumber) {
  // A trailing blank and a sign before "$" are refused, unlike a leading blank. 4294967313 is 2^32
  // + 17 and must fail rather than wrap to 17.
  for (const char* erg : {"", "12a", "7 ", "1.5", "-$1", "4294967313"}) {
    SCOPED_TRACE(erg);
    Prepare({"VAR n", "BEGIN", "n = 9", "ABFRAGEN n", "INC n"});
    host.erg_results = {erg};
    Steps(1);
    try {
      engine.ScriptStep();
      ADD_FAILURE() << "no error";
    } catch (const SuiteError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(erg) + "' is not a valid integer value");
    }
    EXPECT_TRUE(engine.ScriptRunning());
    EXPECT_EQ(ValueOf("N"), 9);
    // The counter had already moved to the ABFRAGEN line before the throw, so the next step runs
    // INC and does not ask again.
    Steps(1);
    EXPECT_EQ(ValueOf("N"), 10);
  }
}

TEST_F(StepTest, AbfragenRunsTheReaderBeforeReportingTheVariable) {
  // The reader is started although n does not exist; the lookup fails afterwards, and the stop
  // precedes the box.
  Prepare({"BEGIN", "", "", "ABFRAGEN n"});
  Steps(3);
  EXPECT_THAT(host.log, ElementsAre("Caption (1)", "Caption (2)", "Caption (3)", "Query", "Stop off",
                                    "Run on", "Editor on", "Colour window",
                                    "Error Variable \"n\" nicht vorhanden.  Zeile 4"));
}

// What the table's reading does to the script beyond the number: a reader stopped by the key
// stops the script before anything is taken; a result the store refused to read is reported
// once the variable is known, and the script goes on.
TEST_F(StepTest, AbfragenTakesTheTablesOneResult) {
  struct Case {
    QueryResult result;
    bool running_after;
    std::string error;  // the text thrown, or empty
    Value value;
  };
  QueryResult refused;
  refused.read_error = "Invalid data type for 'erg'";
  // The text is kept in a stopped result to show that even a valid "17" is not stored.
  const auto stopped = [](const std::string& text) {
    QueryResult result = QueryResult::Published(3, text);
    result.stopped = true;
    return result;
  };
  // The exit code does not decide: code 1 with "17" still stores 17. Where nothing is taken, n
  // keeps the 5 assigned by the step before.
  const std::vector<Case> cases = {
      {QueryResult::Published(0, "17"), true, "", 17},
      {QueryResult::Published(1, "17"), true, "", 17},  // published, then the picture failed
      {QueryResult::Published(-1, ""), true, "'' is not a valid integer value", 5},
      {stopped(""), false, "", 5},  // the stop key
      {stopped("17"), false, "", 5},
      {refused, true, "Invalid data type for 'erg'", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result.exit_code);
    Prepare({"VAR n", "BEGIN", "n = 5", "ABFRAGEN n"});
    host.next_result = c.result;
    Steps(1);
    std::string error;
    try {
      Steps(1);
    } catch (const SuiteError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(engine.ScriptRunning(), c.running_after);
    EXPECT_EQ(ValueOf("N"), c.value);
  }
}

TEST_F(StepTest, AssignmentAndUpdates) {
  // A word on the left is a variable, on the right a number first: "1e2 = .5" sets the variable
  // 1E2, while "x = 1e2" gives 100. "x=5" is a single word without blanks and does nothing. Z1
  // takes x at 5 + 2.5 = 7.5, and Z2 becomes 1000 + 7.5.
  Prepare({"VAR x", "VAR y", "VAR $z 1 2", "VAR 1E2", "BEGIN",  //
           "y = -4", "x = 5", "x + 2.5", "$z,1 = x", "x - x", "x = y", "Z2 = 1e3", "1e2 = .5",
           "x = 1e2", "$z,2 + $z,1", "x=5", "y + 1 // remark"});
  Steps(12);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(ValueOf("X"), 100);
  EXPECT_EQ(ValueOf("Y"), -3);
  EXPECT_EQ(ValueOf("Z1"), 7.5L);
  EXPECT_EQ(ValueOf("Z2"), 1007.5L);
  EXPECT_EQ(ValueOf("1E2"), 0.5L);
}

TEST_F(StepTest, ArithmeticKeepsExtendedPrecision) {
  // Near 1 the extended format has steps of about 1.08e-19, so adding 1e-19 rounds up to the next
  // value; a double's step is about 2.2e-16.
  Prepare({"VAR x", "BEGIN", "x = 1", "x + 1e-19"});
  Steps(2);
  EXPECT_GT(ValueOf("X"), 1.0L);  // lost in a double
}

TEST_F(StepTest, IncDecAndPrint) {
  Prepare({"VAR v", "INIT v", "BEGIN", "INC v", "INC v", "inc v", "dec v", "PRINT v"});
  Steps(5);
  EXPECT_EQ(host.Cell(1, 1), "2.00");
  // The fields O1 and O2 take rows 1 and 2, so v prints in row 3. The half in -0.125 is rounded
  // away from zero.
  Prepare({"VAR v", "INIT $o 1 2", "INIT v", "BEGIN", "v = -0.125", "PRINT v"});
  Steps(2);
  EXPECT_EQ(host.Cell(1, 3), "-0.13");
}

// x holds 3 when the IF line (index 4) runs; its block is lines 5 and 6, the END is line 7.
TEST_F(StepTest, ConditionsRunOrSkipTheirBlock) {
  const std::vector<int> runs = {4, 5, 6};
  // The step that runs the IF already lands on the END at 7; then come the idle step at 8 and the
  // wrap to BEGIN at 2.
  const std::vector<int> skips = {7, 8, 2};
  // ">=" and "<>" are not comparisons, so their block runs whatever x holds. Without THEN as the
  // fifth word the line is no condition at all; words after THEN do not matter.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"IF x > 3 THEN", skips},       {"IF x < 3 THEN", skips},
      {"IF x = 3 THEN", runs},        {"IF x = 3.0 THEN", runs},
      {"if x > y then", runs},        {"IF x >= 3 THEN", runs},
      {"IF x <> 3 THEN", runs},       {"IF x = 5", runs},
      {"IF x = 5 DANN", runs},        {"IF x = 5 THEN // remark", skips},
      {"IF x = 5 THEN extra", skips}, {"IF $x, = 3 THEN", runs},
  };
  for (const auto& [condition, lines] : cases) {
    SCOPED_TRACE(condition);
    Prepare({"VAR x", "VAR y", "BEGIN", "x = 3", condition, "INC y", "INC y", "END"});
    Steps(1);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
      engine.ScriptStep();
      seen.push_back(engine.CurrentLine());
    }
    EXPECT_EQ(seen, lines);
    EXPECT_EQ(ValueOf("Y"), lines == runs ? 2 : 0);
    EXPECT_TRUE(engine.ScriptRunning());
  }
}

TEST_F(StepTest, BlocksDoNotNest) {
  Prepare({"VAR a", "VAR n", "BEGIN", "IF a = 1 THEN", "INC n", "IF a = 0 THEN", "INC n", "END",
           "INC n", "INC n", "END", "FIN"});
  // The false outer IF skips to the END at index 7, passing over the inner IF; the remaining four
  // steps run 8, 9, 10 and FIN at 11.
  Steps(5);
  EXPECT_FALSE(engine.ScriptRunning());
  EXPECT_EQ(ValueOf("N"), 2);  // the two lines after the inner END
}

// The END before the IF balances the count but closes nothing after it.
TEST_F(StepTest, SkipStopsAtTheEndOfTheTextWithoutEnd) {
  Prepare({"VAR n", "END", "BEGIN", "IF n = 1 THEN", "INC n", "INC n"});
  Steps(1);
  // The search stops at 6, one past the last line, so the next step counts 7 and wraps to BEGIN at
  // 2.
  EXPECT_EQ(engine.CurrentLine(), 6);
  Steps(1);
  EXPECT_EQ(engine.CurrentLine(), 2);
  EXPECT_EQ(host.last_caption, "(7)");
  EXPECT_EQ(ValueOf("N"), 0);
  EXPECT_TRUE(engine.ScriptRunning());
}

// A script loaded while another runs: the next step reads the new lines with the variables the
// run declared, as a step that reads its line from the editor does.
TEST_F(StepTest, LinesChangedDuringARunAreRunFromTheNextStep) {
  Prepare({"VAR a", "VAR b", "BEGIN", "INC a", "INC a"});
  Steps(1);
  EXPECT_EQ(ValueOf("A"), 1);
  // The counter stays at 3, so the new "//" is passed over and the next step runs "a + 10": 1 + 10
  // = 11.
  host.lines = {"VAR a",         "VAR b", "BEGIN", "//",   "a + 10",
                "IF a > 0 THEN", "INC b", "END",   "c = 1"};
  ++host.revision;
  Steps(4);
  EXPECT_EQ(ValueOf("A"), 11);
  EXPECT_EQ(ValueOf("B"), 1);
  EXPECT_TRUE(host.errors.empty());
  Steps(1);  // c was never declared
  EXPECT_EQ(host.errors, std::vector<std::string>{"Variable \"c\" nicht vorhanden.  Zeile 9"});
}

TEST_F(StepTest, LinesAreReadWholeBeyondTheOldLimits) {
  const std::string long_name(300, 'l');
  std::string many_words = "INC " + long_name;
  for (int i = 0; i < 30; ++i) many_words += " w";
  Prepare({"VAR " + long_name, "BEGIN", many_words, long_name + " + " + long_name});
  // INC makes the variable 1, and adding it to itself makes 2; a name or line cut short would end
  // in an error or another value.
  Steps(2);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(ValueOf(UpperAscii(long_name)), 2);
}

// Every report stops the script before the box opens.
TEST_F(StepTest, ErrorsStopThenShowTheirText) {
  struct Case {
    const char* line;
    std::string error;
  };
  // Names appear as written, "$z,01" included. The left side of an IF must be a variable, so 5 is
  // looked up as a name. PRINT $o,1 finds its field but no variable O1. "INC + 1" first adds 1 to
  // the variable inc, then fails because INC looks for a variable "+".
  const Case cases[] = {
      {"SETZEN q", "Variable \"q\" nicht vorhanden.  Zeile 4"},
      {"RANDOM $z,7", "Variable \"$z,7\" nicht vorhanden.  Zeile 4"},
      {"INC $z,01", "Variable \"$z,01\" nicht vorhanden.  Zeile 4"},
      {"DEC Q", "Variable \"Q\" nicht vorhanden.  Zeile 4"},
      {"q = 1", "Variable \"q\" nicht vorhanden.  Zeile 4"},
      {"v = q", "Variable \"q\" nicht vorhanden.  Zeile 4"},
      {"q + r", "Variable \"r\" nicht vorhanden.  Zeile 4"},  // the value comes first
      {"IF 5 = v THEN", "Variable \"5\" nicht vorhanden.  Zeile 4"},
      {"IF v = q THEN", "Variable \"q\" nicht vorhanden.  Zeile 4"},
      {"PRINT q", "Ausgabefeld \"q\" nicht vorhanden.  Zeile 4"},
      {"PRINT $o,1", "Variable \"$o,1\" nicht vorhanden.  Zeile 4"},
      {"SETZEN", "Variable fehlt nach \"SETZEN\".  Zeile 4"},
      {"inc", "Variable fehlt nach \"inc\".  Zeile 4"},
      {"ABFRAGEN", "Variable fehlt nach \"ABFRAGEN\".  Zeile 4"},
      {"PRINT   ", "Ausgabefeld fehlt nach \"PRINT\".  Zeile 4"},
      {"v =", "Wert fehlt nach \"=\".  Zeile 4"},
      {"v - ", "Wert fehlt nach \"-\".  Zeile 4"},
      {"INC + 1", "Variable \"+\" nicht vorhanden.  Zeile 4"},          // "+" ran, then INC
      {"DREHEN + 1", "Variable \"DREHEN\" nicht vorhanden.  Zeile 4"},  // the spin goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // An IF line needs an END, or the preparation would fail before the step under test.
    const bool opens_block = std::string(c.line).rfind("IF", 0) == 0;
    Prepare({"VAR v", "INIT $o 1 1", "VAR inc", c.line, opens_block ? "END" : "INC v"});
    // Without BEGIN the steps run indexes 1, 2 and 3; the tested line is at 3, hence "Zeile 4"
    // throughout.
    Steps(3);
    ASSERT_GE(host.log.size(), 5u);
    std::vector<std::string> tail(host.log.end() - 5, host.log.end());
    EXPECT_THAT(
        tail, ElementsAre("Stop off", "Run on", "Editor on", "Colour window", "Error " + c.error));
    EXPECT_FALSE(engine.ScriptRunning());
    EXPECT_EQ(ValueOf("V"), 0);
  }
}

}  // namespace
}  // namespace velmor::script::testing
