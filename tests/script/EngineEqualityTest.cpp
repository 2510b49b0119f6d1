// The interpreter against the reference engine: every golden script, every fuzz seed, every
// example and a table of awkward lines run through both side by side, on identical tables. The
// interpreter runs twice: stepped as the window steps it, and in the simulation's batches of
// steps. After the preparation and every step all must show the same state: running or not,
// line, random state, every variable to the last bit, the output grid, the error, the exception
// of the step, every call made to the table and, for the window's step, every call to the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/SuiteError.h"
#include "runner/script/ScriptEngine.h"
#include "runner/simulation/HeadlessView.h"
#include "runner/simulation/NumberSource.h"
#include "runner/simulation/SimulatedTable.h"
#include "shared/ReaderContract.h"
#include "tests/script/ReferenceEngine.h"

namespace velmor::runner::simulation {
namespace {

namespace fs = std::filesystem;
using script::QueryResult;
using script::testing::ReferenceEngine;

// Answers the queries from a list (then the empty text, which is no number) and writes every
// call into a log.
class ScriptedTable : public script::ScriptTable {
 public:
  explicit ScriptedTable(std::deque<QueryResult> answers) : answers_(std::move(answers)) {}

  void PlaceBet(std::uint16_t count, std::uint16_t field) override {
    log.push_back("bet " + std::to_string(count) + " " + std::to_string(field));
  }
  void SpinWheel() override { log.push_back("spin"); }
  QueryResult Query() override {
    log.push_back("query");
    if (answers_.empty()) return QueryResult::Published(0, "");
    QueryResult next = answers_.front();
    answers_.pop_front();
    return next;
  }

  std::vector<std::string> log;

 private:
  std::deque<QueryResult> answers_;
};

// A simulated table on a seeded wheel that logs every call and every spin with its bank.
class WheelTable : public script::ScriptTable {
 public:
  explicit WheelTable(std::uint64_t seed) : wheel_(seed, 0), table_(wheel_, 1000) {
    table_.on_spin = [this](const SpinOutcome& spin) {
      log.push_back("spin " + std::to_string(spin.number) + " " + std::to_string(spin.bank));
    };
  }
  void PlaceBet(std::uint16_t count, std::uint16_t field) override {
    log.push_back("bet " + std::to_string(count) + " " + std::to_string(field));
    table_.PlaceBet(count, field);
  }
  void SpinWheel() override { table_.SpinWheel(); }
  bool NeedsAttention() const override { return table_.NeedsAttention(); }
  const bool* AttentionFlag() const override { return table_.AttentionFlag(); }
  void AttentionTaken() { table_.AttentionTaken(); }
  QueryResult Query() override {
    QueryResult result = table_.Query();
    log.push_back("query " + std::to_string(result.number.value_or(-1)));
    return result;
  }
  // The simulated table's short way, which the reference never takes.
  bool QueryAtOnce(std::int32_t& number) override {
    if (!table_.QueryAtOnce(number)) return false;
    log.push_back("query " + std::to_string(number));
    return true;
  }

  std::vector<std::string> log;

 private:
  FairWheel wheel_;
  SimulatedTable table_;
};

// The window's view on paper: every call logged, the grid kept as the headless view keeps it.
// The step counter and the printed values take the way a window takes them.
class LoggingView : public HeadlessView {
 public:
  using HeadlessView::HeadlessView;

  void SetEditorEnabled(bool enabled) override { Log("editor", enabled); }
  void SetEditorColour(script::EditorColour colour) override {
    log.push_back(colour == script::EditorColour::kWindow ? "colour window" : "colour light");
  }
  void SetRunEnabled(bool enabled) override { Log("run", enabled); }
  void SetStopEnabled(bool enabled) override { Log("stop", enabled); }
  void SetGridRowCount(int rows) override {
    log.push_back("rows " + std::to_string(rows));
    HeadlessView::SetGridRowCount(rows);
  }
  void SetGridCell(int column, int row, const std::string& text) override {
    log.push_back("cell " + std::to_string(column) + " " + std::to_string(row) + " " + text);
    HeadlessView::SetGridCell(column, row, text);
  }
  void SetLineCaption(const std::string& caption) override { log.push_back("caption " + caption); }
  void ShowStepCounter(std::int32_t counter) override { ScriptView::ShowStepCounter(counter); }
  void ShowLineError(const std::string& text, int line) override {
    log.push_back("error " + text + " @" + std::to_string(line));
    HeadlessView::ShowLineError(text, line);
  }
  void SetStepTimerEnabled(bool enabled) override { Log("step timer", enabled); }
  void SetSpinPauseTimerEnabled(bool enabled) override { Log("spin pause", enabled); }

  std::vector<std::string> log;

 private:
  void Log(const std::string& what, bool enabled) {
    log.push_back(what + (enabled ? " on" : " off"));
  }
};

struct Case {
  std::string name;
  std::vector<std::string> lines;
  std::deque<QueryResult> answers;
};

std::string Bits(script::Value value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);  // the 80 bits that carry the value
  std::ostringstream text;
  for (unsigned char b : bytes) text << std::hex << int{b} << ' ';
  return text.str();
}

std::string Describe(const std::optional<std::pair<std::string, int>>& error) {
  return error ? error->first + " @" + std::to_string(error->second) : "none";
}

template <typename Step>
std::string Catch(Step step) {
  try {
    step();
  } catch (const SuiteError& e) {
    return e.what();
  }
  return {};
}

struct Side {
  std::unique_ptr<script::ScriptTable> table;
  const std::vector<std::string>* table_log;
  std::function<void()> looked = [] {};  // after a batch, as the session looks at its table
};

using TableMaker = std::function<Side()>;

// What the reference showed after one of its steps.
struct Snapshot {
  bool running = false;
  std::int32_t line = 0;
  std::uint32_t random = 0;
  std::string variables;  // every variable's bits
  std::size_t table_calls = 0;
  std::string error;
  std::vector<std::pair<std::string, std::string>> output;
  std::string thrown;
};

template <typename Engine>
std::string VariableBits(const Engine& engine, std::uint16_t count) {
  std::string bits;
  for (std::uint16_t i = 1; i <= count; ++i) bits += Bits(engine.VariableValue(i)) + "| ";
  return bits;
}

std::string ReferenceBits(const ReferenceEngine& reference) {
  std::string bits;
  const auto& variables = reference.Variables();
  for (std::uint16_t i = 1; i <= variables.VariableCount(); ++i) {
    bits += Bits(variables.ValueAt(i)) + "| ";
  }
  return bits;
}

// The simulation's long batches, which pass over the lines that do nothing at once and run
// blocks of lines at once: after each batch the engine must stand where the reference stood
// after as many steps. The batches come in changing sizes, so that they end at many different
// places, or as the simulation runs them: as long as the table lets them (up to the steps the
// reference ran).
void ExpectSameInLongBatches(const std::vector<std::string>& lines, const TableMaker& make_table,
                             const std::vector<Snapshot>& snapshots,
                             const std::vector<std::string>& reference_calls,
                             const std::vector<int>& sizes) {
  Side side = make_table();
  HeadlessView view(lines);
  script::ScriptEngine engine(view, *side.table);
  engine.PrepareRun();
  const std::uint64_t last = snapshots.size() - 1;
  for (std::size_t batch = 0;; ++batch) {
    std::string thrown;
    if (batch > 0) {
      const std::uint64_t left = last - engine.StepsRun();
      const int size = static_cast<int>(std::min<std::uint64_t>(left, sizes[batch % sizes.size()]));
      thrown = Catch([&] { engine.RunSteps(size); });
      side.looked();
    }
    const std::uint64_t at = engine.StepsRun();
    SCOPED_TRACE("long batches, after step " + std::to_string(at));
    ASSERT_LE(at, last);
    const Snapshot& expected = snapshots[at];
    if (!thrown.empty()) {
      ASSERT_EQ(thrown, expected.thrown);
    }
    ASSERT_EQ(engine.ScriptRunning(), expected.running);
    ASSERT_EQ(engine.CurrentLine(), expected.line);
    ASSERT_EQ(engine.RandomState(), expected.random);
    ASSERT_EQ(VariableBits(engine, engine.VariableCount()), expected.variables);
    ASSERT_EQ(*side.table_log,
              std::vector<std::string>(
                  reference_calls.begin(),
                  reference_calls.begin() + static_cast<std::ptrdiff_t>(expected.table_calls)));
    ASSERT_EQ(Describe(view.error()), expected.error);
    engine.ShowPrintedValues();
    ASSERT_EQ(view.OutputRows(), expected.output);
    if (!engine.ScriptRunning() || at == last) return;
  }
}

// The reference, the window's step and the simulation's batches, each on its own table.
void ExpectSameRun(const std::vector<std::string>& lines, const TableMaker& make_table, int steps) {
  Side reference_side = make_table();
  Side window_side = make_table();
  Side batch_side = make_table();
  LoggingView reference_view(lines);
  LoggingView window_view(lines);
  HeadlessView batch_view(lines);
  ReferenceEngine reference(reference_view, *reference_side.table);
  script::ScriptEngine window(window_view, *window_side.table);
  script::ScriptEngine batch(batch_view, *batch_side.table);
  reference.PrepareRun();
  window.PrepareRun();
  batch.PrepareRun();
  std::vector<Snapshot> snapshots;
  for (int step = 0; step <= steps; ++step) {
    SCOPED_TRACE("after step " + std::to_string(step));
    std::string thrown;
    if (step > 0) {
      thrown = Catch([&] { reference.ScriptStep(); });
      ASSERT_EQ(Catch([&] { window.ScriptStep(); }), thrown);
      int batch_steps = 0;
      ASSERT_EQ(Catch([&] { batch_steps = batch.RunSteps(1); }), thrown);
      if (thrown.empty()) {
        ASSERT_EQ(batch_steps, 1);
      }
    }
    ASSERT_EQ(window_view.log, reference_view.log);
    ASSERT_EQ(*window_side.table_log, *reference_side.table_log);
    ASSERT_EQ(*batch_side.table_log, *reference_side.table_log);
    for (const script::ScriptEngine* engine : {&window, &batch}) {
      ASSERT_EQ(engine->ScriptRunning(), reference.ScriptRunning());
      ASSERT_EQ(engine->CurrentLine(), reference.CurrentLine());
      ASSERT_EQ(engine->StartLine(), reference.StartLine());
      // The window marks the next line only while a script runs.
      if (reference.ScriptRunning()) {
        ASSERT_EQ(engine->NextStepLine(), reference.NextStepLine());
      }
      ASSERT_EQ(engine->RandomState(), reference.RandomState());
      const auto& variables = reference.Variables();
      ASSERT_EQ(engine->VariableCount(), variables.VariableCount());
      for (std::uint16_t i = 1; i <= variables.VariableCount(); ++i) {
        ASSERT_EQ(Bits(engine->VariableValue(i)), Bits(variables.ValueAt(i)))
            << "variable " << variables.NameAt(i);
      }
    }
    ASSERT_EQ(Describe(batch_view.error()), Describe(reference_view.error()));
    batch.ShowPrintedValues();
    ASSERT_EQ(batch_view.OutputRows(), reference_view.OutputRows());
    snapshots.push_back({reference.ScriptRunning(), reference.CurrentLine(),
                         reference.RandomState(), ReferenceBits(reference),
                         reference_side.table_log->size(), Describe(reference_view.error()),
                         reference_view.OutputRows(), thrown});
    if (!reference.ScriptRunning()) break;
  }
  ExpectSameInLongBatches(lines, make_table, snapshots, *reference_side.table_log,
                          {1000, 2, 7, 1, 50, 3});
  ExpectSameInLongBatches(lines, make_table, snapshots, *reference_side.table_log, {100000});
}

void ExpectSameOnBothTables(const Case& c, int steps) {
  SCOPED_TRACE(c.name);
  ExpectSameRun(
      c.lines,
      [&] {
        auto table = std::make_unique<ScriptedTable>(c.answers);
        const std::vector<std::string>* log = &table->log;
        return Side{std::move(table), log};
      },
      steps);
  ExpectSameRun(
      c.lines,
      [] {
        auto table = std::make_unique<WheelTable>(7);
        WheelTable* wheel = table.get();
        const std::vector<std::string>* log = &table->log;
        return Side{std::move(table), log, [wheel] { wheel->AttentionTaken(); }};
      },
      steps);
}

std::vector<std::string> ReadLines(const fs::path& path, bool strip_returns) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (strip_returns && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (extension.empty() || entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

constexpr int kSteps = 3000;

TEST(EngineEquality, AgreesOnEveryGoldenScript) {
  const std::vector<fs::path> scripts = FilesIn(VELMOR_GOLDEN_DIR, ".cr");
  ASSERT_FALSE(scripts.empty());
  for (const fs::path& script : scripts) {
    Case c{script.filename().string(), ReadLines(script, true), {}};
    fs::path expected = script;
    for (const std::string& line : ReadLines(expected.replace_extension(".expected"), true)) {
      if (line == "==") break;
      if (line.rfind("erg", 0) == 0) {
        c.answers.push_back(QueryResult::Published(0, line.size() > 4 ? line.substr(4) : ""));
      }
    }
    ExpectSameOnBothTables(c, kSteps);
  }
}

// A seed's first line is what the reader publishes every time, the rest the script, cut at
// line ends as the fuzz entry cuts it.
TEST(EngineEquality, AgreesOnEveryFuzzSeed) {
  const std::vector<fs::path> seeds = FilesIn(VELMOR_SCRIPT_CORPUS, "");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& seed : seeds) {
    std::ifstream in(seed, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t first_end = text.find('\n');
    const std::string erg = text.substr(0, first_end);
    Case c{seed.filename().string(), {}, {}};
    if (first_end != std::string::npos) {
      std::istringstream script(text.substr(first_end + 1));
      for (std::string line; std::getline(script, line);) c.lines.push_back(line);
    }
    c.answers.assign(kSteps, QueryResult::Published(0, erg));
    ExpectSameOnBothTables(c, kSteps);
  }
}

TEST(EngineEquality, AgreesOnEveryExample) {
  const std::vector<fs::path> examples = FilesIn(VELMOR_EXAMPLES_DIR, ".cr");
  ASSERT_FALSE(examples.empty());
  for (const fs::path& example : examples) {
    Case c{example.filename().string(), ReadLines(example, true), {}};
    for (int i = 0; i < kSteps; ++i) {
      c.answers.push_back(QueryResult::Published(0, std::to_string(i * 7 % 37)));
    }
    ExpectSameOnBothTables(c, kSteps);
  }
}

QueryResult StoppedByKey() {
  QueryResult result;
  result.exit_code = reader_contract::kStoppedByKey;
  result.stopped = true;
  return result;
}

QueryResult StoreError() {
  QueryResult result;
  result.read_error = "Der Wert \"erg\" konnte nicht gelesen werden.";
  return result;
}

// Lines where the order of the tests on one line, a missing name or an odd value decides.
TEST(EngineEquality, AgreesOnAwkwardLines) {
  const std::vector<std::string> head = {"VAR a",  "VAR b",       "VAR $t 1 3",
                                         "INIT a", "INIT $t 1 2", "BEGIN"};
  const auto with = [&](std::vector<std::string> body) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
  };
  const std::vector<Case> cases = {
      {"statements sharing a line",
       with({"ABFRAGEN = 3", "SETZEN + 2", "DREHEN - 1", "RANDOM = a", "INC = 4", "PRINT = 5",
             "a = 2 x"}),
       {QueryResult::Published(0, "12")}},
      {"indexed operands",
       with({"$t,1 = 5", "$T,2 = $t,1", "$t,3 + $t,2", "SETZEN $t,3", "PRINT $t,1", "PRINT $t,2",
             "IF $t,3 > 9 THEN", "b = 1", "END", "PRINT $t,3"}),
       {}},
      {"conditions and blocks",
       with({"RANDOM a", "IF a < 18 THEN", "INC b", "END", "IF a = a THEN", "DEC b", "END",
             "IF b > a THEN", "IF a # 3 THEN", "PRINT a", "END", "if a > -1e3 then", "a = .5",
             "END"}),
       {}},
      {"a condition without END runs to the last line", with({"IF a > 1 THEN", "INC b"}), {}},
      {"values a bet cannot take", with({"a = 1e4000", "SETZEN a"}), {}},
      {"values a bet cuts",
       with({"a = -1", "SETZEN a", "a = 65536.5", "SETZEN a", "a = 2.5", "SETZEN a", "a = 1e30",
             "SETZEN a", "a = -70000", "SETZEN a", "a - 0.5", "SETZEN a"}),
       {}},
      {"a missing value", with({"a = zz"}), {}},
      {"a missing target", with({"zz = 1"}), {}},
      {"a query into a missing name", with({"ABFRAGEN zz"}), {QueryResult::Published(0, "4")}},
      {"a query without a name", with({"ABFRAGEN"}), {}},
      {"a print without a field", with({"PRINT b"}), {}},
      {"a print without a name", with({"PRINT"}), {}},
      {"a field without a variable", {"INIT q", "BEGIN", "PRINT q"}, {}},
      {"FIN ends before anything else", with({"FIN = 3", "INC a"}), {}},
      {"comments and short lines", with({"// INC a", "x", "", " ", "INC a", "//INC b"}), {}},
      {"results that are no number, a stop key and a store error",
       with({"ABFRAGEN a", "PRINT a"}),
       {QueryResult::Published(0, "7"), QueryResult::Published(0, "x"),
        QueryResult::Published(0, " 8"), StoreError(), QueryResult::Published(0, "-3"),
        StoppedByKey()}},
      {"no BEGIN: the run starts and wraps at line 1", {"VAR a", "INC a", "PRINT a"}, {}},
      {"a failed preparation", {"VAR a", "VAR a", "BEGIN", "INC a"}, {}},
      {"an IF without END", {"VAR a", "BEGIN", "IF a = 0 THEN"}, {}},
      {"bets at the edges of the whole-number path",
       with({"a = -65536", "SETZEN a",        "a = -65535", "SETZEN a",    "a = 65535",
             "SETZEN a",   "a = 65536",       "SETZEN a",   "a = -0",      "SETZEN a",
             "a = 0.5",    "SETZEN a",        "a = -0.5",   "SETZEN a",    "a = 2147483648",
             "SETZEN a",   "a = -2147483649", "SETZEN a",   "a = 1e-4940", "SETZEN a",
             "a = 1e4000", "a - 1e4000",      "SETZEN a"}),
       {}},
      {"numbers at the ends of the range",
       with({"a = 1e-4950", "b = -1e99999", "PRINT a", "a + b", "PRINT a", "a = +.5e-3", "a - 1E2",
             "PRINT a", "a = 1.e5000", "PRINT a"}),
       {}},
  };
  for (const Case& c : cases) ExpectSameOnBothTables(c, 200);
}

// A batch runs lines that only the line before leads to as one block and charges its steps at
// once: blocks longer than a charge may be (255 steps) are split, lines that do nothing between
// a block's lines count, and a bet, a spin and a query in the middle of a block leave it where
// the table wants a look.
TEST(EngineEquality, AgreesOnLongBlocks) {
  std::vector<std::string> lines = {"VAR a", "VAR b", "VAR z", "INIT a", "BEGIN", "z = 17"};
  for (int i = 0; i < 140; ++i) {
    lines.push_back(i % 40 == 7 ? "SETZEN z" : "INC a");
    lines.push_back(i % 3 == 0 ? "// between" : "");
    if (i == 70) lines.insert(lines.end(), {"DREHEN", "ABFRAGEN b", "PRINT a"});
  }
  lines.insert(lines.end(), {"IF b > 12 THEN", "DEC a", "END", "PRINT a"});
  ExpectSameOnBothTables({"long blocks", lines, {QueryResult::Published(0, "20")}}, 1500);
}

}  // namespace
}  // namespace velmor::runner::simulation
