#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/SuiteError.h"
#include "platform/ProgramFiles.h"
#include "platform/StartMode.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "runner/DesktopTable.h"
#include "shared/ReaderContract.h"
#include "tests/shared/ScopedEnv.h"
#include "tests/shared/TempFolder.h"

namespace velmor::runner {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;

// Writes down everything a table tells, in one journal with the fakes.
class JournalObserver : public play::TableObserver {
 public:
  explicit JournalObserver(std::vector<std::string>& journal) : journal_(journal) {}
  void BetPlaced(std::uint16_t count, std::uint16_t field) override {
    journal_.push_back("bet " + std::to_string(count) + " " + std::to_string(field));
  }
  void WheelSpun() override { journal_.push_back("spun"); }
  void ReaderStarting() override { journal_.push_back("reader starting"); }
  void ReaderEnded(const script::QueryResult& result) override {
    journal_.push_back("reader ended " + std::to_string(result.exit_code));
    results.push_back(result);
  }
  std::vector<script::QueryResult> results;

 private:
  std::vector<std::string>& journal_;
};

class DesktopTableTest : public ::testing::Test {
 protected:
  DesktopTableTest() {
    // FindProgram takes only an executable file beside the runner.
    const std::filesystem::path reader =
        own_.path() / platform::ExecutableFileName(reader_contract::kProgram);
    testing::WriteRawFile(reader, "#!/bin/sh\n");
    ::chmod(reader.c_str(), 0700);
    table_.AddObserver(&observer_);
  }

  std::vector<std::string> journal_;
  platform::FakeDesktop desktop_;
  platform::FakeSettingsStore store_{&journal_};
  platform::FakeProcesses processes_{&store_, &journal_};
  TempFolder own_;
  DesktopTable table_{desktop_, processes_, store_, own_.path().string()};
  JournalObserver observer_{journal_};
};

TEST_F(DesktopTableTest, QueryEmptiesTheResultRunsTheReaderHiddenAndReadsOnce) {
  store_.values = {{"erg", "5"}, {"run", "1"}};
  processes_.publishes = "23";
  const script::QueryResult result = table_.Query();
  EXPECT_THAT(journal_, ElementsAre("W erg=", "W run=", "reader starting",
                                    "start " + (own_.path() / "tamrix").string(), "W erg=23",
                                    "W run=1", "R erg", "R run", "reader ended 0"));
  ASSERT_EQ(processes_.show_modes.size(), 1u);
  EXPECT_EQ(processes_.show_modes[0], platform::kShowHidden);
  EXPECT_EQ(result.number, 23);
  EXPECT_EQ(result.found, "1");
  ASSERT_EQ(observer_.results.size(), 1u);
  EXPECT_EQ(observer_.results[0].number, 23);
}

// Whatever the reader's end, the script and every observer get one and the same reading: the
// number is the text that was published, strictly a whole number, or none; a reader stopped by
// the key gives none.
TEST_F(DesktopTableTest, EveryExitCodeAndResultGiveOneReadingToAll) {
  struct Case {
    std::int32_t exit_code;
    std::optional<std::string> published;  // written by the reader before it ends
    std::optional<std::int32_t> number;
  };
  const std::vector<Case> cases = {
      {0, "17", 17},
      {0, "255", 255},
      {0, std::nullopt, std::nullopt},
      {0, "x", std::nullopt},
      {1, "17", 17},  // published, then the screenshot failed
      {1, std::nullopt, std::nullopt},
      {3, std::nullopt, std::nullopt},
      {3, "9", std::nullopt},
      {-1, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.exit_code) + " " + c.published.value_or("<nothing>"));
    observer_.results.clear();
    store_.values = {{"erg", "31"}, {"run", "1"}};  // the last game's result
    processes_.exit_code = c.exit_code;
    processes_.publishes = std::nullopt;
    processes_.during_wait = [&] {
      if (c.published) store_.WriteSetting("erg", *c.published);
    };
    const script::QueryResult result = table_.Query();
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.number, c.number);
    EXPECT_EQ(result.text, c.published.value_or(""));
    ASSERT_EQ(observer_.results.size(), 1u);
    EXPECT_EQ(observer_.results[0].number, result.number);
    EXPECT_EQ(observer_.results[0].exit_code, result.exit_code);
  }
}

TEST_F(DesktopTableTest, ReaderNotFoundIsMinusOneAndTheObserversStillHearTheEnd) {
  DesktopTable elsewhere{desktop_, processes_, store_, (own_.path() / "nowhere").string()};
  elsewhere.AddObserver(&observer_);
  const testing::ScopedEnv no_path("PATH", "");
  const script::QueryResult result = elsewhere.Query();
  EXPECT_EQ(result.exit_code, -1);
  EXPECT_FALSE(result.number);
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_THAT(journal_, ElementsAre("W erg=", "W run=", "reader starting", "R erg", "R run",
                                    "reader ended -1"));
}

TEST_F(DesktopTableTest, StoreFailures) {
  // Refused before the reader starts: nothing runs.
  store_.fail_writes = true;
  EXPECT_THROW(table_.Query(), SuiteError);
  EXPECT_TRUE(processes_.started.empty());
  // Refused after: the reading carries the store's text for the script to show.
  store_.fail_writes = false;
  store_.fail_reads = true;
  const script::QueryResult result = table_.Query();
  EXPECT_EQ(result.read_error, "Invalid data type for 'erg'");
  EXPECT_FALSE(result.number);
  EXPECT_EQ(processes_.started.size(), 1u);
}

TEST_F(DesktopTableTest, BetsAndSpinsClickTheFieldsAndAreTold) {
  FieldTable fields{};
  for (int field = 0; field < kFieldCount; ++field) {
    fields[field] = {static_cast<std::uint16_t>(10 * field + 1), 7};
  }
  table_.SetFields(fields);
  table_.PlaceBet(1, 17);
  table_.SpinWheel();
  using Click = std::pair<std::int32_t, std::int32_t>;
  EXPECT_THAT(desktop_.Clicks(),
              ElementsAre(Click{451, 7}, Click{171, 7}, Click{431, 7}));  // chip, 17, spin
  // The reading way is read at the spin: with the lit way nothing more happens.
  EXPECT_THAT(journal_, ElementsAre("bet 1 17", "R readmode", "R rx", "R ry", "R rw", "R rh",
                                    "R rend", "spun"));
}

// The text way: the box as it was just before the spin click, and whether it changed while the
// wheel turned, reach the reader's command line; the lit way's command line stays as it was.
TEST_F(DesktopTableTest, TheTextWayHandsTheBoxAroundTheSpinToTheReader) {
  const ResultBox box{600, 300, 80, 30};
  constexpr std::uint32_t kOldNumber = 0x0000C0, kPlaceholder = 0x404040;
  struct Case {
    const char* name;
    bool text;
    ResultBox box;
    // What the page shows at each look while the wheel turns (after the placeholder the spin
    // click paints); empty: it stays as the click left it.
    std::vector<std::uint32_t> looks;
    bool kept;
    bool changed;
  };
  const Case cases[] = {
      {"lit way", false, box, {kPlaceholder}, false, false},
      {"text way, the click changes the box", true, box, {}, true, true},
      {"text way, back to the old look by the first look", true, box, {kOldNumber}, true, false},
      {"text way, a change seen once counts", true, box, {kPlaceholder, kOldNumber}, true, true},
      {"text way without a box", true, ResultBox{600, 300, 0, 30}, {kPlaceholder}, false, false},
  };
  FieldTable fields{};
  fields[kSpinField] = {100, 700};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeDesktop desktop;
    platform::FakeProcesses processes{&store_};
    DesktopTable table{desktop, processes, store_, own_.path().string()};
    table.SetFields(fields);
    store_.values = {};
    if (c.text) store_.values["readmode"] = "text";
    StoreResultBox(store_, c.box);
    desktop.FillRect(box.left, box.top, box.width, box.height, kOldNumber);
    const text::BoxFingerprint before =
        text::BoxFingerprint::Of(desktop.CaptureArea(box.left, box.top, box.width, box.height));
    desktop.ClearEvents();
    // The page shows its placeholder the moment the spin is clicked.
    desktop.on_click = [&](std::int32_t, std::int32_t) {
      desktop.FillRect(box.left, box.top, box.width, box.height, kPlaceholder);
    };
    table.SpinWheel();
    const auto first_capture = std::find_if(
        desktop.events().begin(), desktop.events().end(),
        [](const auto& e) { return e.kind == platform::FakeDesktop::Event::kCapture; });
    const auto first_down =
        std::find_if(desktop.events().begin(), desktop.events().end(),
                     [](const auto& e) { return e.kind == platform::FakeDesktop::Event::kDown; });
    EXPECT_EQ(first_capture != desktop.events().end(), c.kept);
    if (c.kept) {
      EXPECT_LT(first_capture, first_down) << "the box is kept before the click";
    }
    for (std::uint32_t look : c.looks) {
      desktop.FillRect(box.left, box.top, box.width, box.height, look);
      table.WatchWheel();
    }
    if (c.looks.empty()) table.WatchWheel();
    table.Query();

    ASSERT_EQ(processes.started.size(), 1u);
    std::vector<std::string> expected = platform::ShowModeArguments(platform::kShowHidden);
    if (c.kept) {
      expected.push_back("--box-at-spin");
      expected.push_back(before.ToText());
    }
    if (c.changed) expected.push_back("--box-changed");
    EXPECT_EQ(processes.started[0].second, expected);
  }
}

}  // namespace
}  // namespace velmor::runner
