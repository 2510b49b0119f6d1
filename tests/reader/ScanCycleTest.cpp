/*
 * Checks the scan state machine without a window or real timers: the tests call its three ticks by
 * hand and look at desktop events, log lines and a journal of settings accesses. A stop-or-move
 * tick watches for the stop request and moves the pointer, a step tick probes, rests or clicks the
 * banner, and a publish tick hands out the result when the scan is done. In the fixture, the
 * store, the process fake and the hooks write to one journal, so the order of effects across them
 * can be compared. Scans under special conditions build their own cycle with separate fakes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "reader/ScanCycle.h"

namespace velmor::reader {
namespace {

using platform::FakeDesktop;
using Event = FakeDesktop::Event;
using platform::FakeProcesses;
using platform::FakeSettingsStore;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Number field n sits at (100 + 40 n, 500), the banner at (1800, 50).
std::int32_t FieldX(int n) {
  // Field 9 is at x = 460 and field 36 at x = 1540, left of the banner.
  return 100 + 40 * n;
}
constexpr std::int32_t kFieldY = 500;
constexpr std::int32_t kBannerX = 1800;
constexpr std::int32_t kBannerY = 50;

// Keeps result lines and step lines apart, so a test can count one kind without filtering out the
// other.
class RecordingLog : public ScanLog {
 public:
  void AppendResultLine(const std::string& line) override { result_lines.push_back(line); }
  void AppendStepLine(const std::string& line) override { step_lines.push_back(line); }
  std::vector<std::string> result_lines;
  std::vector<std::string> step_lines;
};

// Member order matters: the journal comes first because the store and the process fake take its
// address, and the cycle comes last because it is built from the others. The constructor body runs
// after the cycle exists, which works because the cycle reads its settings on ticks and not while
// being built. Values put into the map directly leave no journal entry.
class ScanCycleTest : public ::testing::Test {
 protected:
  ScanCycleTest() {
    for (int n = 0; n < kNumberFieldCount; ++n) {
      store.values[FieldXName(n)] = std::to_string(FieldX(n));
      store.values[FieldYName(n)] = std::to_string(kFieldY);
    }
    store.values["x46"] = std::to_string(kBannerX);
    store.values["y46"] = std::to_string(kBannerY);
    // A value that no scan produces, so a test can tell "not written" from any published result.
    store.values["erg"] = "old";
    store.values["run"] = "old";
  }

  void Light(int field, std::uint32_t colour = kWhite) {
    // A 3 by 3 square round the field's point; with 40 pixels between fields it never reaches a
    // neighbour.
    desktop.FillRect(FieldX(field) - 1, kFieldY - 1, 3, 3, colour);
  }

  // Ticks as the timers would: `moves` stop-or-move ticks (each followed by a publish tick) per
  // step tick, or `steps` step ticks per stop-or-move tick; until the result is out or the cycle
  // ended. Returns the number of rounds.
  int Run(int moves = 1, int steps = 1, int max_rounds = 2000) {
    // The round limit keeps a cycle that never finishes from hanging the test. The end condition
    // is checked between rounds, so the ticks left in a round still reach a cycle that has just
    // published or ended, and they must then do nothing. An exception from a tick leaves at once.
    int rounds = 0;
    while (rounds < max_rounds && cycle.phase() != ScanPhase::Published && !cycle.ended()) {
      for (int i = 0; i < moves; ++i) {
        cycle.StopOrMoveTick();
        cycle.PublishTick();
      }
      for (int i = 0; i < steps; ++i) cycle.StepTick();
      ++rounds;
    }
    return rounds;
  }

  std::vector<Event> Probes() const {
    std::vector<Event> probes;
    for (const Event& e : desktop.events())
      if (e.kind == Event::kProbe) probes.push_back(e);
    return probes;
  }

  // Counts only moves to the field's exact point; a probe of it from elsewhere is not a visit.
  bool Visited(int field) const {
    return std::any_of(desktop.events().begin(), desktop.events().end(), [&](const Event& e) {
      return e.kind == Event::kMove && e.x == FieldX(field) && e.y == kFieldY;
    });
  }

  std::vector<std::string> journal;
  FakeSettingsStore store{&journal};
  FakeDesktop desktop;
  FakeProcesses processes{nullptr, &journal};
  RecordingLog log;
  int screenshots = 0;
  std::vector<int> end_codes;
  const char* screenshot_error = nullptr;  // the screenshot action fails with this text
  // The screenshot action counts and records itself before it throws, so a failed attempt is
  // visible too. The last entry is the process name that "kill" terminates.
  ScanHooks hooks{[this] {
                    ++screenshots;
                    journal.push_back("screenshot");
                    if (screenshot_error) throw SuiteError(screenshot_error);
                  },
                  [this](int code) {
                    end_codes.push_back(code);
                    journal.push_back("end " + std::to_string(code));
                  },
                  "tamrix"};
  ScanCycle cycle{store, desktop, processes, log, hooks};
};

// The limit is exclusive and one strong channel is not enough: (101, 100, 100) is dark and (101,
// 101, 0) is lit. Colours are packed with red in the low byte and blue in the third.
TEST(LitRuleTest, AtLeastTwoChannelsAbove100) {
  struct Case {
    std::uint32_t r, g, b;
    bool lit;
  };
  const Case cases[] = {
      {101, 101, 0, true}, {101, 100, 100, false}, {255, 255, 255, true}, {100, 100, 100, false},
      {0, 101, 101, true}, {101, 0, 101, true},    {255, 0, 0, false},    {0, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLit(c.r | c.g << 8 | c.b << 16), c.lit) << c.r << "," << c.g << "," << c.b;
}

TEST(StepLineTest, ColumnsAreRightAlignedAndZeroChannelsWider) {
  // The field number is right-aligned in six columns and each channel in eight. A channel that is
  // 0 gets two more spaces after it, which pushes the rest of the line to the right. The last
  // column is the result so far, with 255 for none.
  EXPECT_EQ(StepLine(17, 230 | 214 << 8 | 201 << 16, 17),
            ">>    17:     230     214     201    |      17");
  EXPECT_EQ(StepLine(0, 0, 255), ">>     0:       0         0         0      |     255");
  EXPECT_EQ(StepLine(5, 255, 3), ">>     5:     255       0         0      |       3");
  EXPECT_EQ(StepLine(36, 5 << 16, 36), ">>    36:       0         0         5    |      36");
}

TEST_F(ScanCycleTest, FullScanProbesEachFieldOnceWithBannerClicksBetween) {
  // With one stop-or-move tick per round, the number of rounds is also the number of times the
  // stop request must have been read.
  const int rounds = Run();
  // The stop request is watched on every stop-or-move tick, whatever the phase.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R ss3"), rounds);
  // Each step tick in the scan is a probe, a rest or a banner step.
  EXPECT_EQ(log.step_lines.size(), 73u);
  // One click in each gap between the 37 fields. A banner step writes no log line, so 73 lines and
  // 36 clicks add up to 109 step ticks.
  EXPECT_EQ(desktop.Clicks().size(), 36u);
  EXPECT_EQ(log.step_lines.size() + desktop.Clicks().size(), 109u);
  for (auto [x, y] : desktop.Clicks())
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(kBannerX, kBannerY));

  const std::vector<Event> probes = Probes();
  // Must hold before the indexing below, and it also guarantees that the desktop has the ten
  // events compared further down.
  ASSERT_EQ(probes.size(), 37u);
  for (int n = 0; n < kNumberFieldCount; ++n)
    EXPECT_EQ(probes[n], (Event{Event::kProbe, FieldX(n), kFieldY}));

  // Field column: probe of 0, rest line of 0, probe of 1, rest line of 1, ... probe of 36.
  for (std::size_t i = 0; i < log.step_lines.size(); ++i)
    EXPECT_EQ(log.step_lines[i].substr(0, 8),
              StepLine(static_cast<std::uint8_t>(i / 2), 0, 0).substr(0, 8));

  // Between two probed fields the cursor visits the next field, clicks the banner and returns.
  const std::vector<Event> head(desktop.events().begin(), desktop.events().begin() + 10);
  // The pointer goes to a field twice in a row before the probe, and the repeated move is part of
  // the expected sequence. The rest step between two fields leaves no event, only a log line.
  const std::vector<Event> expected = {
      {Event::kMove, FieldX(0), kFieldY},  {Event::kMove, FieldX(0), kFieldY},
      {Event::kProbe, FieldX(0), kFieldY}, {Event::kMove, FieldX(1), kFieldY},
      {Event::kMove, kBannerX, kBannerY},  {Event::kDown, kBannerX, kBannerY},
      {Event::kUp, kBannerX, kBannerY},    {Event::kMove, FieldX(1), kFieldY},
      {Event::kMove, FieldX(1), kFieldY},  {Event::kProbe, FieldX(1), kFieldY}};
  EXPECT_EQ(head, expected);

  // Nothing is lit, so the result is 255 and "run" becomes "0"; any found number, even 0, gives
  // "1".
  EXPECT_EQ(log.result_lines, std::vector<std::string>{"zahl = 255"});
  EXPECT_EQ(store.Get("erg"), "255");
  EXPECT_EQ(store.Get("run"), "0");
  // Publishing alone does not end the cycle: "kill" is not set, so it waits for a stop request.
  EXPECT_TRUE(end_codes.empty());
}

// The one-to-one run is the reference. Seven moves per step must not repeat a move, and three
// steps per move must not skip or double a probe, so lines and events have to be identical.
TEST_F(ScanCycleTest, TimerRatesDoNotChangeTheScan) {
  Light(9);
  Run(1, 1);
  const std::vector<std::string> lines = log.step_lines;
  const std::vector<Event> events = desktop.events();

  struct Rate {
    int moves, steps;
  };
  for (Rate rate : {Rate{7, 1}, Rate{1, 3}}) {
    FakeSettingsStore other_store;
    other_store.values = store.values;
    FakeDesktop other_desktop;
    other_desktop.FillRect(FieldX(9) - 1, kFieldY - 1, 3, 3, kWhite);
    RecordingLog other_log;
    // Empty hooks are enough here, because no picture, stop or kill is requested.
    ScanCycle other(other_store, other_desktop, processes, other_log, {});
    for (int round = 0; round < 2000 && other.phase() != ScanPhase::Published; ++round) {
      for (int i = 0; i < rate.moves; ++i) {
        other.StopOrMoveTick();
        other.PublishTick();
      }
      for (int i = 0; i < rate.steps; ++i) other.StepTick();
    }
    EXPECT_EQ(other_log.step_lines, lines) << rate.moves << ":" << rate.steps;
    EXPECT_EQ(other_desktop.events(), events) << rate.moves << ":" << rate.steps;
    EXPECT_EQ(other_store.Get("erg"), "9");
  }
}

TEST_F(ScanCycleTest, StepTickDoesNothingBeforeTheFirstMove) {
  // A step waits for the pointer to have been sent to a field; until then it neither probes nor
  // logs.
  for (int i = 0; i < 5; ++i) cycle.StepTick();
  EXPECT_TRUE(desktop.events().empty());
  EXPECT_TRUE(log.step_lines.empty());
}

// One row of the table below: the lit fields, the early finish setting, and the result, flag and
// number of probes they should lead to.
struct ResultCase {
  std::vector<int> lit;
  const char* ss2;
  std::string erg;
  std::string run;
  int probes;  // fields probed: 0 .. probes-1
};

// Joins the fixture with the parameter interface, so the cases run on the same table and cycle as
// the other tests.
class ScanResultTest : public ScanCycleTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ScanResultTest, PublishesTheLastLitFieldOrTheFirstAbove3WithEarlyFinish) {
  const ResultCase& c = GetParam();
  // Fields may be lit and settings changed after the cycle was built, as nothing is read before
  // the first tick.
  for (int field : c.lit) Light(field);
  store.values["ss2"] = c.ss2;
  Run();
  EXPECT_EQ(store.Get("erg"), c.erg);
  EXPECT_EQ(store.Get("run"), c.run);
  EXPECT_EQ(log.result_lines, std::vector<std::string>{"zahl = " + c.erg});
  EXPECT_EQ(Probes().size(), static_cast<std::size_t>(c.probes));
  // With 6 probes the loop starts at field 7 and shows that the pointer stayed away from the rest;
  // it makes no claim about field 6. With 37 probes it has nothing to check.
  for (int n = c.probes + 1; n < kNumberFieldCount; ++n) EXPECT_FALSE(Visited(n)) << n;
}

// With fields 5 and 20 lit, "0" gives 20, the last lit one, while "1" stops at 5 after probing 0
// to 5. Field 3 is not above 3, so fields 2 and 3 take the full scan even with "1". The 255 that
// stands for no result does not count as above 3 either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanResultTest,
    ::testing::Values(ResultCase{{}, "1", "255", "0", 37}, ResultCase{{0}, "0", "0", "1", 37},
                      ResultCase{{36}, "", "36", "1", 37}, ResultCase{{5, 20}, "0", "20", "1", 37},
                      ResultCase{{5, 20}, "1 ", "20", "1", 37},  // only the exact "1" counts
                      ResultCase{{5, 20}, "1", "5", "1", 6}, ResultCase{{2, 3}, "1", "3", "1", 37},
                      ResultCase{{0, 4, 30}, "1", "4", "1", 5}));

TEST_F(ScanCycleTest, Ss2IsReadOnEveryFieldStepOnceAResultAbove3Exists) {
  struct Case {
    std::vector<int> lit;
    long reads;
  };
  // Field 30 lit: its probe step, then a rest and a probe step for each of 31 .. 36.
  const Case cases[] = {{{}, 0}, {{3}, 0}, {{0, 2, 3}, 0}, {{30}, 13}, {{3, 36}, 1}};
  for (const Case& c : cases) {
    FakeSettingsStore other_store;
    other_store.values = store.values;
    // Any value but "1" lets the scan run to the end, so the reads can be counted over all fields.
    other_store.values["ss2"] = "0";
    FakeDesktop other_desktop;
    for (int field : c.lit) other_desktop.FillRect(FieldX(field) - 1, kFieldY - 1, 3, 3, kWhite);
    RecordingLog other_log;
    ScanCycle other(other_store, other_desktop, processes, other_log, {});
    for (int round = 0; round < 2000 && other.phase() != ScanPhase::Published; ++round) {
      other.StopOrMoveTick();
      other.PublishTick();
      other.StepTick();
    }
    const std::vector<std::string>& j = other_store.journal();
    // With 3 and 36 lit the result passes 3 only at the last probe, which leaves a single read.
    EXPECT_EQ(std::count(j.begin(), j.end(), "R ss2"), c.reads) << ::testing::PrintToString(c.lit);
  }
}

TEST_F(ScanCycleTest, EarlyFinishReadsSs2OnlyOnceAResultAbove3Exists) {
  Light(2);
  Light(6);
  store.values["ss2"] = "1";
  Run();
  // Field 6's probe step is the first field step with a result above 3.
  const auto first_ss2 = std::find(journal.begin(), journal.end(), "R ss2");
  ASSERT_NE(first_ss2, journal.end());
  // That first read already finds "1" and ends the scan, so there is no second one.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R ss2"), 1);
  EXPECT_EQ(store.Get("erg"), "6");
}

TEST_F(ScanCycleTest, RestStepRepeatsTheChannelsOfThePreviousProbe) {
  // Red 230 is in the low byte, green 214 in the next and blue 201 in the third.
  Light(0, 230 | 214 << 8 | 201 << 16);
  Run();
  ASSERT_GE(log.step_lines.size(), 3u);
  EXPECT_EQ(log.step_lines[0], ">>     0:     230     214     201    |       0");
  // The second line belongs to the rest step: it reads no pixel and shows the channels kept from
  // the probe before it. Field 1 is dark, so the third line shows zeros while the result stays 0.
  EXPECT_EQ(log.step_lines[1], ">>     0:     230     214     201    |       0");
  EXPECT_EQ(log.step_lines[2], ">>     1:       0         0         0      |       0");
}

TEST_F(ScanCycleTest, PublishesInOrderThenScreenshotThenKill) {
  Light(12);
  store.values["ss1"] = "1";
  store.values["kill"] = "1";
  Run();
  // Cuts off the scan's own accesses and keeps what follows the first published value.
  const auto erg = std::find(journal.begin(), journal.end(), "W erg=12");
  ASSERT_NE(erg, journal.end());
  const std::vector<std::string> tail(erg, journal.end());
  // A program that waits for "run" can rely on "erg" being there already. "ss1" is set back before
  // the picture is taken, so a failing picture is not asked for again, and the kill comes last
  // because it may end readers.
  EXPECT_EQ(tail, (std::vector<std::string>{"W erg=12", "W run=1", "R ss1", "W ss1=0", "screenshot",
                                            "R kill", "terminate tamrix"}));
  EXPECT_EQ(screenshots, 1);
  EXPECT_EQ(store.Get("ss1"), "0");
  EXPECT_FALSE(cycle.ended());  // this reader is not of that name: it ends as it would anyway
}

// "kill" ends the other readers at once and this one the normal way (code 0), so that it can
// take its stop inbox away. (A reader under another name is not ended: see above.)
TEST_F(ScanCycleTest, KillEndsThisReaderTheNormalWay) {
  // Makes the fake say that the calling process bears the name being terminated.
  processes.caller_matches = true;
  Light(7);
  store.values["kill"] = "1";
  Run();
  EXPECT_EQ(processes.terminated, std::vector<std::string>{"tamrix"});
  EXPECT_EQ(end_codes, std::vector<int>{0});
  EXPECT_TRUE(cycle.ended());
}

TEST_F(ScanCycleTest, NoKillLeavesTheReaderWaitingForTheStopRequest) {
  Light(3);
  store.values["kill"] = "0";
  Run();
  EXPECT_TRUE(processes.terminated.empty());
  EXPECT_EQ(screenshots, 0);
  // Published: only the stop request is watched, nothing is published again.
  journal.clear();
  // Ten rounds of all three ticks leave exactly ten reads of the stop request: no further
  // publishing, and no second look at "kill" or "ss1".
  for (int i = 0; i < 10; ++i) {
    cycle.StopOrMoveTick();
    cycle.PublishTick();
    cycle.StepTick();
  }
  EXPECT_EQ(journal, std::vector<std::string>(10, "R ss3"));
  store.values["ss3"] = "1";
  // A single tick is enough to save the picture and end with code 0, and the result line is not
  // written again.
  cycle.StopOrMoveTick();
  EXPECT_EQ(end_codes, std::vector<int>{0});
  EXPECT_EQ(screenshots, 1);
  EXPECT_EQ(log.result_lines.size(), 1u);
}

TEST_F(ScanCycleTest, FailedScreenshotAfterPublishingSkipsTheKill) {
  store.values["ss1"] = "1";
  store.values["kill"] = "1";
  screenshot_error = "Invalid filename";
  // The error passes through the publish tick to the caller. By then the phase is Published and
  // "ss1" is set back, so later ticks repeat neither the result nor the picture; "kill" comes
  // after the picture and is not reached.
  EXPECT_THROW(Run(), SuiteError);
  EXPECT_EQ(cycle.phase(), ScanPhase::Published);
  EXPECT_EQ(store.Get("erg"), "255");
  EXPECT_EQ(store.Get("ss1"), "0");
  EXPECT_TRUE(processes.terminated.empty());
}

TEST_F(ScanCycleTest, StopRequestAtStartSavesOnePictureAndEndsBeforeAnyMove) {
  store.values["ss1"] = "1";
  store.values["ss3"] = "1";
  Run();
  // One picture answers both requests, so both settings are set back before it is taken. The list
  // is complete: no position was read, and nothing follows the end.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"R ss3", "W ss1=0", "W ss3=0", "screenshot", "end 0"}));
  EXPECT_EQ(end_codes, std::vector<int>{0});
  EXPECT_EQ(screenshots, 1);
  EXPECT_EQ(store.Get("ss1"), "0");
  EXPECT_EQ(store.Get("ss3"), "0");
  EXPECT_EQ(store.Get("erg"), "old");
  EXPECT_EQ(store.Get("run"), "old");
  EXPECT_TRUE(desktop.events().empty());
  // An ended cycle does nothing more.
  cycle.StopOrMoveTick();
  cycle.StepTick();
  cycle.PublishTick();
  EXPECT_TRUE(desktop.events().empty());
  EXPECT_EQ(screenshots, 1);
}

TEST_F(ScanCycleTest, StopRequestDuringTheScanEndsWithoutPublishing) {
  Light(1);
  // Twenty rounds bring the scan well past its start but nowhere near the last field.
  for (int i = 0; i < 20; ++i) {
    cycle.StopOrMoveTick();
    cycle.PublishTick();
    cycle.StepTick();
  }
  const std::size_t lines = log.step_lines.size();
  store.values["ss3"] = "1";
  Run();
  EXPECT_EQ(end_codes, std::vector<int>{0});
  EXPECT_EQ(screenshots, 1);
  // The stop-or-move tick comes first in a round and ends the cycle, so the step tick after it
  // adds no line.
  EXPECT_EQ(log.step_lines.size(), lines);
  EXPECT_TRUE(log.result_lines.empty());
  EXPECT_EQ(store.Get("erg"), "old");
}

TEST_F(ScanCycleTest, FailedStopScreenshotLetsTheScanGoOn) {
  screenshot_error = "File not found";
  store.values["ss1"] = "1";
  store.values["ss3"] = "1";
  // The error text stays set for the whole test. The scan can still finish because both requests
  // were set back before the attempt, so no second picture is tried.
  EXPECT_THROW(cycle.StopOrMoveTick(), SuiteError);
  EXPECT_FALSE(cycle.ended());
  EXPECT_EQ(store.Get("ss1"), "0");
  EXPECT_EQ(store.Get("ss3"), "0");
  Light(8);
  Run();
  EXPECT_TRUE(end_codes.empty());
  EXPECT_EQ(store.Get("erg"), "8");
}

// A compositor may refuse a screen copy or close the virtual pointer in the middle of a scan:
// the reader ends at once with the error, publishes nothing and touches the table no more.
TEST_F(ScanCycleTest, DesktopRefusalEndsTheScanWithoutPublishing) {
  struct Case {
    const char* what;
    bool refuse_probe;
  };
  for (const Case c : {Case{"probe of field 5", true}, Case{"third banner click", false}}) {
    SCOPED_TRACE(c.what);
    FakeDesktop screen;
    FakeSettingsStore settings;
    settings.values = store.values;
    std::vector<int> codes;
    // The screenshot action is null because no case asks for a picture. The end action is what
    // reports the exit code here.
    ScanCycle scan{settings, screen, processes, log,
                   ScanHooks{nullptr, [&](int code) { codes.push_back(code); }, "tamrix"}};
    // Field 7 lies behind both points of failure, so no lit field has been found when the desktop
    // refuses.
    screen.FillRect(FieldX(7) - 1, kFieldY - 1, 3, 3, kWhite);
    int clicks = 0;
    if (c.refuse_probe) {
      // The hook gets the painted colour and returns what the probe sees; throwing from it makes
      // the read itself fail, here at field 5.
      screen.on_read = [](std::int32_t x, std::int32_t, std::uint32_t painted) {
        if (x == FieldX(5)) throw SuiteError("The Wayland compositor refused a screen copy");
        return painted;
      };
    } else {
      screen.on_click = [&](std::int32_t, std::int32_t) {
        // The third click falls between fields 2 and 3.
        if (++clicks == 3) throw SuiteError("The Wayland compositor closed the connection");
      };
    }
    int failures = 0;
    for (int round = 0; round < 200 && !scan.ended(); ++round) {
      try {
        scan.StopOrMoveTick();
        scan.PublishTick();
        scan.StepTick();
      } catch (const SuiteError&) {
        // The loop goes on after an error on purpose: a cycle that did not end itself would fail
        // again or carry on scanning, and the count below would show it.
        ++failures;
      }
    }
    // The error reaches the caller once, and the end action gets code 1, unlike the 0 of a normal
    // end.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_EQ(settings.Get("erg"), "old");
    EXPECT_EQ(settings.Get("run"), "old");
    // Ticks after the end must not add a single desktop event.
    const std::size_t events = screen.events().size();
    scan.StopOrMoveTick();
    scan.StepTick();
    EXPECT_EQ(screen.events().size(), events);
  }
}

TEST_F(ScanCycleTest, SettingsFailureEndsOnlyThatTick) {
  // Each access to the banner's x position now fails. Unlike a refusal by the desktop, this is not
  // final: the cycle keeps its place and tries again.
  store.failing.insert("x46");
  Light(2);
  int failures = 0;
  for (int round = 0; round < 2000 && cycle.phase() != ScanPhase::Published; ++round) {
    cycle.StopOrMoveTick();
    cycle.PublishTick();
    try {
      cycle.StepTick();
    } catch (const SuiteError&) {
      ++failures;
    }
  }
  // Every banner step fails before its click and is tried again on the next tick: the scan
  // never gets past field 1.
  EXPECT_GT(failures, 0);
  // The position is read before the button goes down, so a failed step never clicks at a wrong
  // place.
  EXPECT_TRUE(desktop.Clicks().empty());
  store.failing.clear();
  // Resumes the same cycle, not a new one. It goes on from the banner step it was stuck at and
  // still finds field 2.
  Run();
  EXPECT_EQ(store.Get("erg"), "2");
}

TEST_F(ScanCycleTest, UnsetBannerIsClickedAtTheTopLeftCorner) {
  store.values.erase("x46");
  store.values.erase("y46");
  Run();
  ASSERT_EQ(desktop.Clicks().size(), 36u);
  // A missing position reads as empty and counts as 0, so the clicks go to (0, 0) and the scan
  // itself runs as usual.
  EXPECT_EQ(desktop.Clicks().front(), std::make_pair(0, 0));
}

// A table that lights whatever number field is under the pointer, in the pale green of such
// pages, and holds one winning field lit.
int NumberFieldAt(std::int32_t x, std::int32_t y) {
  // A field reaches 15 pixels each way from its point: field 0 spans x 85 to 115 and field 1 x 125
  // to 155, with 9 free pixels between them. The banner at y = 50 is outside, which gives -1.
  if (y < kFieldY - 15 || y > kFieldY + 15) return -1;
  for (int n = 0; n < kNumberFieldCount; ++n)
    if (x >= FieldX(n) - 15 && x <= FieldX(n) + 15) return n;
  return -1;
}

void LightUnderPointer(FakeDesktop& desktop, int winner) {
  // The pointer's position is looked up at the moment of the read, so the answer depends on where
  // the cycle left it. The desktop is captured by reference because the hook belongs to that same
  // desktop.
  desktop.on_read = [&desktop, winner](std::int32_t x, std::int32_t y, std::uint32_t colour) {
    std::int32_t cx = 0, cy = 0;
    desktop.GetCursorPos(cx, cy);
    const int field = NumberFieldAt(x, y);
    if (field < 0) return colour;
    if (field == winner) return kWhite;
    // The pale green has all three channels above 100 and passes for lit, which is why the pointer
    // must be elsewhere during a probe. The winner is white wherever the pointer is; -1 means no
    // winner, as a read outside the fields has already returned.
    return NumberFieldAt(cx, cy) == field ? (216u | 255u << 8 | 222u << 16) : colour;
  };
}

TEST_F(ScanCycleTest, ProbeAwayProbesFromTheBannerWithTheSameStepsAndClicks) {
  Light(9);
  // The plain scan is the yardstick for rounds, lines, clicks and probes.
  const int rounds_plain = Run();
  const std::vector<std::string> plain_lines = log.step_lines;
  const auto plain_clicks = desktop.Clicks();
  const std::vector<Event> plain_probes = Probes();

  FakeSettingsStore away_store;
  away_store.values = store.values;
  // Removes the result of the first run, so the 9 checked at the end can come only from the
  // second.
  away_store.values.erase("erg");
  away_store.values[reader_contract::kProbeAway] = "1";
  FakeDesktop away_desktop;
  away_desktop.FillRect(FieldX(9) - 1, kFieldY - 1, 3, 3, kWhite);
  RecordingLog away_log;
  ScanCycle away(away_store, away_desktop, processes, away_log, {});
  int rounds = 0;
  for (; rounds < 2000 && away.phase() != ScanPhase::Published; ++rounds) {
    away.StopOrMoveTick();
    away.PublishTick();
    away.StepTick();
  }
  // Staying at the banner saves no ticks: the pace of the scan is the same in both ways.
  EXPECT_EQ(rounds, rounds_plain);
  EXPECT_EQ(away_log.step_lines, plain_lines);
  EXPECT_EQ(away_desktop.Clicks(), plain_clicks);
  EXPECT_EQ(away_store.Get("erg"), "9");

  // Every move goes to the banner; the probes read the fields' points all the same.
  std::vector<Event> probes;
  for (const Event& e : away_desktop.events()) {
    if (e.kind == Event::kMove) {
      // In this way the pointer is never sent to a field, only the reading point changes from
      // probe to probe.
      EXPECT_EQ(e, (Event{Event::kMove, kBannerX, kBannerY}));
    }
    if (e.kind == Event::kProbe) probes.push_back(e);
  }
  EXPECT_EQ(probes, plain_probes);
  // The setting is read once, at the first move.
  const std::vector<std::string>& j = away_store.journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "R probeaway"), 1);
  // Entry 0 is the first look at the stop request, so the setting is read within the first tick;
  // changing it later has no effect on a running scan.
  EXPECT_EQ(j[1], "R probeaway");
}

TEST_F(ScanCycleTest, TableLightingTheFieldUnderThePointerReadsRightOnlyWithProbeAway) {
  struct Case {
    const char* probeaway;
    int winner;
    std::string erg;
  };
  // Off (anything but "1"): every field reads lit under the pointer, and the last one wins.
  const Case cases[] = {{"1", 9, "9"}, {"1", 0, "0"},  {"1", -1, "255"},
                        {"", 9, "36"}, {"0", 9, "36"}, {"1 ", 9, "36"}};
  for (const Case& c : cases) {
    FakeSettingsStore hover_store;
    // "ss2" is not set, so no case ends early and the last lit field decides: 36 when the pointer
    // lights every field it probes.
    hover_store.values = store.values;
    hover_store.values[reader_contract::kProbeAway] = c.probeaway;
    FakeDesktop hover;
    LightUnderPointer(hover, c.winner);
    RecordingLog hover_log;
    ScanCycle scan(hover_store, hover, processes, hover_log, {});
    for (int round = 0; round < 2000 && scan.phase() != ScanPhase::Published; ++round) {
      scan.StopOrMoveTick();
      scan.PublishTick();
      scan.StepTick();
    }
    EXPECT_EQ(hover_store.Get("erg"), c.erg) << "[" << c.probeaway << "] " << c.winner;
  }
}

TEST_F(ScanCycleTest, ProbeTestLinesShowTheLastColourAndTheirOwnChannels) {
  // A screen whose pixel changes with every read: the n-th read gives the n-th colour.
  FakeDesktop changing;
  // Red is the low byte, so the first colour has the channels 1, 2 and 3 and the last one 7, 8 and
  // 9.
  const std::vector<std::uint32_t> colours = {0x030201, 0x060504, 0x090807};
  std::size_t reads = 0;
  changing.on_read = [&](std::int32_t, std::int32_t, std::uint32_t) {
    // Reads beyond the third would give black and show up in the lines below.
    return reads < colours.size() ? colours[reads++] : 0u;
  };
  ScanCycle other(store, changing, processes, log, {});
  other.ProbeTest();
  // Deepest level (the third probe) first; the first column is always the third probe's value.
  EXPECT_EQ(log.step_lines,
            (std::vector<std::string>{"591879   7   8   9  |  0", "591879   4   5   6  |  0",
                                      "591879   1   2   3  |  0"}));
  EXPECT_EQ(other.last_colour(), 0x090807u);
}

TEST_F(ScanCycleTest, ProbeTestProbesField0ThreeTimesAndLogsThreeLines) {
  desktop.FillRect(FieldX(0) - 1, kFieldY - 1, 3, 3, 0x0000FF);
  // A second click must give the same events and lines as the first, so the test leaves nothing
  // behind that changes the next one.
  for (int click = 0; click < 2; ++click) {
    desktop.ClearEvents();
    log.step_lines.clear();
    cycle.ProbeTest();
    // The pointer comes to the point from one pixel to the left and then from one pixel above
    // before the probe. Three such levels make twelve events.
    const std::vector<Event> one_level = {{Event::kMove, FieldX(0) - 1, kFieldY},
                                          {Event::kMove, FieldX(0), kFieldY - 1},
                                          {Event::kMove, FieldX(0), kFieldY},
                                          {Event::kProbe, FieldX(0), kFieldY}};
    std::vector<Event> expected;
    for (int level = 0; level < 3; ++level)
      expected.insert(expected.end(), one_level.begin(), one_level.end());
    EXPECT_EQ(desktop.events(), expected);
    // 0x0000FF is pure red, so the colour as a number and its red channel are both 255.
    EXPECT_EQ(log.step_lines, std::vector<std::string>(3, "255   255   0   0  |  0"));
  }
  // The probe test does not touch the scan's phase, so a scan can still start from its beginning.
  EXPECT_EQ(cycle.phase(), ScanPhase::AwaitMove);
}

}  // namespace
}  // namespace velmor::reader
