#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/SuiteError.h"
#include "runner/play/FollowedTable.h"
#include "runner/play/ImmediatePacer.h"
#include "runner/play/PlaySession.h"
#include "runner/simulation/NumberSource.h"
#include "runner/simulation/SimulatedTable.h"

namespace velmor::runner::play {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// The script's lines and what the session showed. An open box can act as a nested event loop
// would.
class FakeDisplay : public PlayDisplay {
 public:
  explicit FakeDisplay(const std::string& script) {
    std::size_t start = 0;
    while (start < script.size()) {
      const std::size_t end = script.find('\n', start);
      lines.push_back(script.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }

  int LineCount() override { return static_cast<int>(lines.size()); }
  std::string LineText(int index) override {
    return index >= 0 && index < LineCount() ? lines[static_cast<std::size_t>(index)] : "";
  }
  void SetEditorEnabled(bool) override {}
  void SetEditorColour(script::EditorColour) override {}
  void SetRunEnabled(bool) override {}
  void SetStopEnabled(bool) override {}
  int GridRowCount() override { return grid_rows; }
  void SetGridRowCount(int rows) override { grid_rows = rows; }
  void SetGridCell(int column, int row, const std::string& text) override {
    cells[{column, row}] = text;
  }
  void SetLineCaption(const std::string&) override {}
  void ShowError(const std::string& text) override { Box(text); }
  void ShowLineError(const std::string& text, int line) override {
    Box(text + " @" + std::to_string(line));
  }
  void ShowNextLine(int line) override { next_lines.push_back(line); }

  std::vector<std::string> lines;
  int grid_rows = 2;
  std::map<std::pair<int, int>, std::string> cells;
  std::vector<std::string> boxes;
  std::vector<int> next_lines;
  std::function<void()> while_open;

 private:
  void Box(const std::string& text) {
    boxes.push_back(text);
    if (while_open) while_open();
  }
};

// Writes down everything the session tells, in the order it tells it.
class JournalObserver : public PlayObserver {
 public:
  explicit JournalObserver(Journal& journal) : journal_(journal) {}
  void ScriptStarted() override { journal_.push_back("started"); }
  void ScriptStopped() override { journal_.push_back("stopped"); }
  void StepRan() override { journal_.push_back("step"); }
  void ErrorShown(const std::string& text) override { journal_.push_back("error " + text); }
  void PlayEnding() override { journal_.push_back("ending"); }
  void BetPlaced(std::uint16_t count, std::uint16_t field) override {
    journal_.push_back("bet " + std::to_string(count) + "x" + std::to_string(field));
  }
  void WheelSpun() override { journal_.push_back("spun"); }
  void ReaderStarting() override { journal_.push_back("reading"); }
  void ReaderEnded(const script::QueryResult& result) override {
    journal_.push_back("read " + (result.number ? std::to_string(*result.number) : result.text));
  }

 private:
  Journal& journal_;
};

// A table that tells its observers itself, as the desktop table does: it answers each reading
// with the next of its texts, and while the reader "runs" it calls what the session gave it,
// then what the test does meanwhile.
class FakeTable : public PlayTable {
 public:
  void AddObserver(TableObserver* observer) override { observers_.push_back(observer); }
  void SetWhileWaiting(std::function<void()> while_waiting) override {
    while_waiting_ = std::move(while_waiting);
  }
  void PlaceBet(std::uint16_t count, std::uint16_t field) override {
    if (on_bet) on_bet();
    for (TableObserver* observer : observers_) observer->BetPlaced(count, field);
  }
  void SpinWheel() override {
    for (TableObserver* observer : observers_) observer->WheelSpun();
  }
  script::QueryResult Query() override {
    for (TableObserver* observer : observers_) observer->ReaderStarting();
    if (while_waiting_) while_waiting_();
    if (during_reading) during_reading();
    script::QueryResult result = script::QueryResult::Published(0, "");
    if (!readings.empty()) {
      result = script::QueryResult::Published(0, readings.front());
      readings.erase(readings.begin());
    }
    for (TableObserver* observer : observers_) observer->ReaderEnded(result);
    return result;
  }

  void WatchWheel() override {
    ++watches;
    if (on_watch) on_watch();
  }

  std::vector<std::string> readings;
  std::function<void()> during_reading;
  std::function<void()> on_bet;
  int watches = 0;
  std::function<void()> on_watch;

 private:
  std::vector<TableObserver*> observers_;
  std::function<void()> while_waiting_;
};

class CountingPacer : public ImmediatePacer {
 public:
  void WhileReaderRuns() override { ++reader_waits; }
  int reader_waits = 0;
};

struct Rig {
  explicit Rig(const std::string& script) : display(script) { session.AddObserver(&observer); }
  // Plays until nothing is due; false when it would not stop.
  bool PlayOut() {
    for (int i = 0; i < 1000; ++i) {
      if (!pacer.Next()) return true;
    }
    return false;
  }

  Journal journal;
  FakeDisplay display;
  FakeTable table;
  CountingPacer pacer;
  PlaySession session{table, pacer, display};
  JournalObserver observer{journal};
};

TEST(PlaySessionTest, AGameFromRunToFin) {
  Rig rig("VAR f\nVAR z\nBEGIN\nf = 17\nSETZEN f\nDREHEN\nABFRAGEN z\nFIN\n");
  rig.table.readings = {"23"};
  rig.session.Run();
  EXPECT_TRUE(rig.session.ScriptRunning());
  EXPECT_TRUE(rig.pacer.Stepping());
  ASSERT_TRUE(rig.PlayOut());

  EXPECT_FALSE(rig.session.ScriptRunning());
  EXPECT_EQ(rig.session.VariableValue(2), script::Value{23});
  EXPECT_THAT(rig.journal, ElementsAre("started", "step", "bet 1x17", "step", "spun", "step",
                                       "reading", "read 23", "step", "step", "stopped"));
  // The line each step runs next: the spin pause's end is one more move of the session, with
  // the next line unchanged; after FIN none.
  EXPECT_THAT(rig.display.next_lines, ElementsAre(3, 4, 5, 6, 6, 7, script::kNoLine));
  EXPECT_EQ(rig.pacer.reader_waits, 1);
  EXPECT_THAT(rig.display.boxes, IsEmpty());
}

// While the reader runs nothing is acted on; a spin pause that ends meanwhile ends afterwards.
TEST(PlaySessionTest, NothingActsWhileTheReaderRuns) {
  Rig rig("VAR z\nBEGIN\nDREHEN\nABFRAGEN z\nINC z\n");
  rig.table.readings = {"5"};
  rig.session.Run();
  rig.session.StepDue();  // DREHEN
  EXPECT_TRUE(rig.pacer.InSpinPause());
  EXPECT_FALSE(rig.session.StepsEnabled());
  rig.session.Resume();  // Weiter: steps at once, the spin pause goes on
  ASSERT_TRUE(rig.pacer.InSpinPause());

  bool stepping_while_reading = true;
  rig.table.during_reading = [&] {
    EXPECT_TRUE(rig.session.WaitingForReader());
    stepping_while_reading = rig.pacer.Stepping();
    rig.session.Stop();
    rig.session.Run();
    rig.session.Pause();
    rig.session.StepDue();
    rig.session.SpinPauseOver();
    EXPECT_TRUE(rig.pacer.InSpinPause());
  };
  rig.session.StepDue();  // ABFRAGEN
  EXPECT_FALSE(stepping_while_reading);
  EXPECT_FALSE(rig.session.WaitingForReader());
  EXPECT_TRUE(rig.session.ScriptRunning());
  EXPECT_EQ(rig.session.Engine().CurrentLine(), 3);
  EXPECT_EQ(rig.session.VariableValue(1), script::Value{5});
  EXPECT_FALSE(rig.pacer.InSpinPause());
  EXPECT_TRUE(rig.session.StepsEnabled());
  EXPECT_TRUE(rig.pacer.Stepping());
  EXPECT_THAT(rig.journal, ElementsAre("started", "spun", "step", "reading", "read 5", "step"));
}

// While the wheel turns the table may look at it, but not behind an open box nor while the
// reader has the table; a look that fails is an error shown, not thrown.
TEST(PlaySessionTest, TheTableWatchesTheWheelWhileNothingElseHasIt) {
  Rig rig("VAR z\nBEGIN\nDREHEN\nABFRAGEN z\n");
  rig.session.Run();
  rig.session.StepDue();  // DREHEN
  rig.session.WheelTurning();
  EXPECT_EQ(rig.table.watches, 1);
  rig.session.ModalOpened();
  rig.session.WheelTurning();
  rig.session.ModalClosed();
  EXPECT_EQ(rig.table.watches, 1);
  rig.table.readings = {"5"};
  rig.table.during_reading = [&] { rig.session.WheelTurning(); };
  rig.session.SpinPauseOver();
  rig.session.StepDue();  // ABFRAGEN
  EXPECT_EQ(rig.table.watches, 1);
  rig.table.on_watch = [] { throw SuiteError("capture refused"); };
  EXPECT_NO_THROW(rig.session.WheelTurning());
  EXPECT_EQ(rig.table.watches, 2);
  EXPECT_THAT(rig.display.boxes, ElementsAre("capture refused"));
}

// A box runs a nested event loop: no line runs behind it, and the pacer need not wake anyone.
TEST(PlaySessionTest, OpenBoxesHoldTheSteps) {
  Rig rig("VAR z\nBEGIN\nINC z\n");
  rig.session.Run();
  rig.session.ModalOpened();
  rig.session.ModalOpened();
  EXPECT_FALSE(rig.pacer.Stepping());
  rig.session.StepDue();
  rig.session.ModalClosed();
  EXPECT_FALSE(rig.pacer.Stepping());
  rig.session.StepDue();
  EXPECT_EQ(rig.session.VariableValue(1), script::Value{0});
  rig.session.ModalClosed();
  EXPECT_TRUE(rig.pacer.Stepping());
  rig.session.StepDue();
  EXPECT_EQ(rig.session.VariableValue(1), script::Value{1});
}

// Every error reaches the box and the observers and none leaves the session: the
// interpreter's own name their line and stop the script; one thrown in a step ends the step
// only.
TEST(PlaySessionTest, ErrorsAreShownNotThrown) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> readings;
    bool run_on;
    const char* box;
  };
  const Case cases[] = {
      {"no number read",
       "VAR z\nBEGIN\nABFRAGEN z\n",
       {"x"},
       true,
       "'x' is not a valid integer value"},
      {"variable missing",
       "BEGIN\nINC fehlt\n",
       {},
       false,
       "Variable \"fehlt\" nicht vorhanden.  Zeile 2 @1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.script);
    rig.table.readings = c.readings;
    rig.session.Run();
    rig.session.StepDue();
    rig.session.StepDue();
    EXPECT_THAT(rig.display.boxes, ElementsAre(c.box));
    EXPECT_EQ(rig.session.ScriptRunning(), c.run_on);
    EXPECT_EQ(rig.pacer.Stepping(), c.run_on);
    const std::string text = std::string(c.box).substr(0, std::string(c.box).find(" @"));
    EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "error " + text), 1);
  }
}

TEST(PlaySessionTest, AFailingBoxOrAnExceptionOfNoKindEndsOnlyTheStep) {
  Rig rig("VAR f\nBEGIN\nSETZEN f\n");
  rig.table.on_bet = [] { throw 42; };
  rig.display.while_open = [] { throw std::runtime_error("no box"); };
  rig.session.Run();
  EXPECT_NO_THROW(rig.session.StepDue());
  EXPECT_THAT(rig.display.boxes, ElementsAre("Unknown error"));
  EXPECT_TRUE(rig.session.ScriptRunning());
}

// The simulation's way: the simulated table followed, no time passing. The observers see the
// very games the table settles.
TEST(PlaySessionTest, PlaysTheSimulatedTableWithoutTime) {
  const std::vector<int> numbers = {17, 5, 9};
  simulation::NumberList source(numbers);
  simulation::SimulatedTable simulated(source, 100);
  FollowedTable table(simulated);
  FakeDisplay display(
      "VAR f\nVAR z\nVAR n\nINIT z\nBEGIN\nf = 17\nSETZEN f\nDREHEN\nABFRAGEN z\nPRINT z\n"
      "INC n\nIF n > 1 THEN\nFIN\nEND\n");
  ImmediatePacer pacer;
  PlaySession session(table, pacer, display);
  Journal journal;
  JournalObserver observer(journal);
  session.AddObserver(&observer);

  session.Run();
  int moves = 0;
  while (pacer.Next()) ASSERT_LT(++moves, 1000);
  EXPECT_FALSE(session.ScriptRunning());
  EXPECT_EQ(simulated.spins(), 2);
  EXPECT_EQ(simulated.bank(), 100 - 1 + 36 - 1);
  EXPECT_EQ(display.cells[std::make_pair(1, 1)], "5.00");
  Journal table_events;
  for (const std::string& event : journal) {
    if (event.rfind("bet", 0) == 0 || event == "spun" || event.rfind("read", 0) == 0)
      table_events.push_back(event);
  }
  EXPECT_THAT(table_events, ElementsAre("bet 1x17", "spun", "reading", "read 17", "bet 1x17",
                                        "spun", "reading", "read 5"));
  EXPECT_THAT(display.boxes, IsEmpty());
}

// A reading that fails still ends for everyone who waits for its end: the session steps on.
TEST(PlaySessionTest, AFailedReadingOfAFollowedTableEndsTheWait) {
  class BrokenTable : public script::ScriptTable {
   public:
    void PlaceBet(std::uint16_t, std::uint16_t) override {}
    void SpinWheel() override {}
    script::QueryResult Query() override { throw SuiteError("Tisch kaputt"); }
  } broken;
  FollowedTable table(broken);
  FakeDisplay display("VAR z\nBEGIN\nABFRAGEN z\n");
  ImmediatePacer pacer;
  PlaySession session(table, pacer, display);
  Journal journal;
  JournalObserver observer(journal);
  session.AddObserver(&observer);
  session.Run();
  ASSERT_TRUE(pacer.Next());
  EXPECT_FALSE(session.WaitingForReader());
  EXPECT_TRUE(pacer.Stepping());
  EXPECT_THAT(display.boxes, ElementsAre("Tisch kaputt"));
  EXPECT_THAT(journal, ElementsAre("started", "reading", "read ", "error Tisch kaputt", "step"));
}

}  // namespace
}  // namespace velmor::runner::play
