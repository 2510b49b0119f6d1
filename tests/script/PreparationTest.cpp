/*
 * Runs PrepareRun on short scripts and checks what a Run sets up before its first step: variables,
 * output fields, start line, grid rows and the order of the calls to the view. Prepare hands the
 * lines to the fixture's engine and starts the run; the tests then read the engine's tables and
 * the calls and cells recorded by the host. Line indexes count from 0, table entries from 1, and
 * lookups take the name in upper case.
 */
#include <gmock/gmock.h>

#include "tests/script/EngineFixture.h"

namespace velmor::script::testing {
namespace {

using ::testing::ElementsAre;

using PreparationTest = EngineTest;

// Compared as a whole, so the order counts too: the grid shrinks to two rows before any INIT can
// grow it.
const std::vector<std::string> kStartCalls = {"Rows 2", "Run off", "Stop on", "Editor off",
                                              "Colour light3d"};
const std::vector<std::string> kStopCalls = {"Stop off", "Run on", "Editor on", "Colour window"};

TEST_F(PreparationTest, EmptyTextStartsAndLocksTheEditor) {
  Prepare({});
  EXPECT_TRUE(engine.ScriptRunning());
  EXPECT_EQ(prepare_log, kStartCalls);
  EXPECT_EQ(engine.VariableCount(), 0);
}

TEST_F(PreparationTest, DeclaresVariablesAndRanges) {
  // Bounds may be hexadecimal: "$a x0B" is 10 to 11. Missing bounds give the single index 0 (W0),
  // and a range that runs backwards, 3 to 1, declares nothing.
  Prepare({"VAR a", "var $z 1 3", "VAR $y 3 1", "VAR $w", "VAR $h $a x0B", "VAR b remark",
           "VAR $n 1 -65535"});
  ASSERT_TRUE(engine.ScriptRunning());
  std::vector<std::string> names;
  for (std::uint16_t i = 1; i <= engine.VariableCount(); ++i) {
    names.push_back(engine.VariableName(i));
  }
  // "-65535" cut to 16 bits is 1.
  EXPECT_THAT(names, ElementsAre("A", "Z1", "Z2", "Z3", "W0", "H10", "H11", "B", "N1"));
  for (const std::string& name : names) EXPECT_EQ(ValueOf(name), 0);
}

TEST_F(PreparationTest, LastBeginIsTheStartLine) {
  // The start line is an index, so the second BEGIN gives 4; the first step moves on to "w" at 5.
  Prepare({"x", "BEGIN", "y", "z", "begin", "w"});
  EXPECT_EQ(engine.StartLine(), 4);
  EXPECT_EQ(engine.CurrentLine(), 4);
}

// Errors show their box first and stop afterwards; nothing after the failing line is examined.
TEST_F(PreparationTest, ErrorsShowABoxThenStop) {
  struct Case {
    std::vector<std::string> lines;
    std::string error;
  };
  // Names clash without regard to case and also across forms: "$z 1 2" meets Z1, yet the message
  // quotes the bare "z". The limit of 1000 covers the whole table: 600 entries of A leave room for
  // B1 to B400, so B401 fails.
  const Case cases[] = {
      {{"VAR a", "VAR a", "VAR b", "IF"}, "Variable schon vorhanden. \"a\""},
      {{"VAR a", "VAR A"}, "Variable schon vorhanden. \"A\""},
      {{"VAR z1", "VAR $z 1 2"}, "Variable schon vorhanden. \"z\""},
      {{"IF x = 1 THEN", "IF", "END"}, "\"end\" fehlt."},
      {{"IF", "END", "end"}, "\"end\" zuviel."},
      {{"VAR a", "VAR"}, "Name fehlt nach \"VAR\".  Zeile 2"},
      {{"", "", "init   "}, "Name fehlt nach \"init\".  Zeile 3"},
      {{"VAR $z 0 65535"}, "Kein Platz mehr f\xC3\xBCr Variable \"z1000\".  Zeile 1"},
      {{"VAR $a 1 600", "VAR $B 1 600"}, "Kein Platz mehr f\xC3\xBCr Variable \"B401\".  Zeile 2"},
      {{"INIT $f 1 1001"}, "Kein Platz mehr f\xC3\xBCr Ausgabefeld \"f1001\".  Zeile 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    FakeHost fresh;
    fresh.lines = c.lines;
    ScriptEngine prepared(fresh, fresh);
    prepared.PrepareRun();
    EXPECT_FALSE(prepared.ScriptRunning());
    ASSERT_EQ(fresh.errors, std::vector<std::string>{c.error});
    // Five entries: the error box and the four calls of the stop.
    std::vector<std::string> tail(fresh.log.end() - 5, fresh.log.end());
    std::vector<std::string> expected = {"Error " + c.error};
    expected.insert(expected.end(), kStopCalls.begin(), kStopCalls.end());
    EXPECT_EQ(tail, expected);
  }
}

TEST_F(PreparationTest, NamesBeforeAFailureStayDeclared) {
  // Z1 to Z3 are in the table when "VAR z2" fails; the third line is not reached, so LATER gives
  // 0, the result for an unknown name.
  Prepare({"VAR $z 1 3", "VAR z2", "VAR later"});
  EXPECT_EQ(engine.VariableCount(), 3);
  EXPECT_EQ(engine.FindVariable("LATER"), 0);
}

TEST_F(PreparationTest, FullTableKeepsItsThousandEntries) {
  // Indexes 0 to 999 fill the table, which makes Z999 entry 1000.
  Prepare({"VAR $z 0 65535", "INIT $z 0 65535"});
  EXPECT_EQ(engine.VariableCount(), 1000);
  EXPECT_EQ(engine.VariableName(1000), "Z999");
  EXPECT_EQ(engine.OutputFields().OutputFieldCount(), 0);  // never reached
}

TEST_F(PreparationTest, EndBeforeIfBalances) {
  // Preparation compares counts, not positions: one END and one IF are enough.
  Prepare({"END", "IF a = 1 THEN"});
  EXPECT_TRUE(engine.ScriptRunning());
}

TEST_F(PreparationTest, InitFillsOneRowPerField) {
  // Row 0 is not used by a field. The first field takes row 1 of the two rows present and the
  // other three add one each: 2 + 3 = 5.
  Prepare({"INIT $z 1 3", "init Sum"});
  EXPECT_EQ(host.grid_rows, 5);
  EXPECT_EQ(host.Cell(0, 1), " z  1");
  EXPECT_EQ(host.Cell(0, 3), " z  3");
  EXPECT_EQ(host.Cell(1, 3), "0.00");
  EXPECT_EQ(host.Cell(0, 4), " Sum");
  EXPECT_EQ(engine.OutputFields().FindOutputField("SUM"), 4);
}

// A repeated INIT rewrites its row; the grid still grows when that row is not the first.
TEST_F(PreparationTest, RepeatedInitKeepsItsRowButGrowsTheGrid) {
  Prepare({"INIT a", "INIT a"});
  EXPECT_EQ(host.grid_rows, 2);
  // B finds row 2 again, yet the grid goes from 3 to 4 rows; the caption takes the latest
  // spelling.
  Prepare({"INIT a", "INIT b", "INIT B"});
  EXPECT_EQ(host.grid_rows, 4);
  EXPECT_EQ(engine.OutputFields().OutputFieldCount(), 2);
  EXPECT_EQ(host.Cell(0, 2), " B");
}

TEST_F(PreparationTest, VariableAndOutputFieldAreIndependent) {
  Prepare({"VAR x", "INIT y", "INIT x"});
  EXPECT_EQ(engine.FindVariable("X"), 1);
  EXPECT_EQ(engine.OutputFields().FindOutputField("X"), 2);
}

// Run during a run stops first, so no tick can step into a half-prepared script.
TEST_F(PreparationTest, RunWhileRunningStopsFirstAndStartsAfresh) {
  Prepare({"VAR x", "BEGIN", "x = 4"});
  Steps(1);
  EXPECT_EQ(ValueOf("X"), 4);
  host.log.clear();
  engine.PrepareRun();
  std::vector<std::string> expected = kStopCalls;
  expected.insert(expected.end(), kStartCalls.begin(), kStartCalls.end());
  EXPECT_EQ(host.log, expected);
  // The variables are declared anew, so the 4 from the first run is gone.
  EXPECT_EQ(ValueOf("X"), 0);
  EXPECT_EQ(engine.CurrentLine(), 1);
}

}  // namespace
}  // namespace velmor::script::testing
