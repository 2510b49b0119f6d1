#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "base/SuiteError.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "reader/BoxOutline.h"
#include "reader/SpinHandOff.h"
#include "reader/TextScan.h"
#include "tests/shared/MapTexts.h"

namespace velmor::reader {
namespace {

using platform::FakeDesktop;
using Event = FakeDesktop::Event;
using platform::FakeProcesses;
using platform::FakeSettingsStore;
using text::BoxReading;
using text::NoReading;

// The box at (300, 200), 120 x 40.
const ResultBox kBox{300, 200, 120, 40};

// The fake page: the box's fill says what a reading of it gives. Its red channel is 7 times the
// number the digits show (255: no digits), so that two numbers differ as much as their pictures
// would; a green channel of 1 marks digits in a wrong colour.
constexpr std::uint32_t kNoDigits = 255;
std::uint32_t Shows(int number, bool wrong_colour = false) {
  return static_cast<std::uint32_t>(7 * number) | (wrong_colour ? 0x100u : 0u);
}
BoxReading ReadFake(const platform::ScreenImage& box, NewestEnd) {
  BoxReading reading;
  if (box.rgb.empty() || box.rgb[0] % 7 != 0) return reading;  // kNoDigits
  const int number = box.rgb[0] / 7;
  reading.text = std::to_string(number);
  if (box.rgb[1] == 1) {
    reading.reason = NoReading::kColourMismatch;
    return reading;
  }
  reading.number = number;
  reading.reason = NoReading::kNone;
  return reading;
}

class RecordingLog : public ScanLog {
 public:
  void AppendResultLine(const std::string& line) override { result_lines.push_back(line); }
  void AppendStepLine(const std::string& line) override { step_lines.push_back(line); }
  std::vector<std::string> result_lines;
  std::vector<std::string> step_lines;
};

// A scan of the text way on the fake desktop, with the fake page's reading.
struct TextBench {
  TextBench() {
    store.values["erg"] = "old";
    store.values["run"] = "old";
    Show(kNoDigits);
  }

  void Show(std::uint32_t fill) {
    desktop.FillRect(kBox.left, kBox.top, kBox.width, kBox.height, fill);
  }

  text::BoxFingerprint Fingerprint() {
    return text::BoxFingerprint::Of(
        desktop.CaptureArea(kBox.left, kBox.top, kBox.width, kBox.height));
  }

  // Ticks as the timers would until the result is out or the scan ended; `page` runs before
  // each capture (the page changes what it shows). Returns the captures made.
  int Play(const std::function<void(int)>& page = {}) {
    for (int round = 0; round < 500 && scan.phase() != ScanPhase::Published && !scan.ended();
         ++round) {
      scan.StopOrMoveTick();
      scan.PublishTick();
      if (page) page(scan.captures_made());
      scan.StepTick();
    }
    return scan.captures_made();
  }

  FakeDesktop desktop{800, 600};
  FakeSettingsStore store;
  FakeProcesses processes;
  RecordingLog log;
  int screenshots = 0;
  std::vector<int> ends;
  std::vector<std::string> said;
  int opened = 0;
  OpenBoxReading open = [this] {
    ++opened;
    return BoxReadFunction(ReadFake);
  };
  TextScan scan{
      store,
      desktop,
      processes,
      log,
      ScanHooks{[this] { ++screenshots; }, [this](int code) { ends.push_back(code); }, "tamrix"},
      ReadingWay{true, kBox, NewestEnd::kRight},
      [this] { return open(); },
      [this](const std::string& line) { said.push_back(line); },
      8};
};

class TextScanTest : public ::testing::Test, public TextBench {};

TEST_F(TextScanTest, TwoEqualReadingsArePublishedWithoutMovingOrClicking) {
  Show(Shows(17));
  EXPECT_EQ(Play(), 2);
  EXPECT_EQ(store.Get("erg"), "17");
  EXPECT_EQ(store.Get("run"), "1");
  EXPECT_EQ(log.result_lines, std::vector<std::string>{"zahl = 17"});
  ASSERT_EQ(log.step_lines.size(), 2u);
  EXPECT_NE(
      log.step_lines[0].find(text::DescribeReading(ReadFake(
          desktop.CaptureArea(kBox.left, kBox.top, kBox.width, kBox.height), NewestEnd::kRight))),
      std::string::npos)
      << log.step_lines[0];
  EXPECT_EQ(opened, 1);  // once per run, not per capture
  for (const Event& e : desktop.events())
    EXPECT_TRUE(e.kind == Event::kCapture || e.kind == Event::kProbe) << "event " << e.kind;
  EXPECT_TRUE(desktop.Clicks().empty());
  EXPECT_TRUE(said.empty());
}

TEST_F(TextScanTest, ZeroIsANumberLikeAnyOther) {
  Show(Shows(0));
  Play();
  EXPECT_EQ(store.Get("erg"), "0");
  EXPECT_EQ(store.Get("run"), "1");
}

// No reading by the last capture: 255 as the lit way publishes it, and the reason in the window
// and on standard error.
TEST_F(TextScanTest, NoReadingPublishes255AndSaysWhy) {
  struct Case {
    const char* name;
    std::uint32_t fill;
    bool spin_kept;  // the runner saw this very box at the spin, and no change since
    const char* said;
  };
  const Case cases[] = {
      {"no digits", kNoDigits, false, "no number 0 .. 36 in the box"},
      {"wrong colour", Shows(17, true), false, "not the wheel's colour"},
      {"unchanged since the spin", Shows(17), true, "what it showed at the spin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBench fresh;
    fresh.Show(c.fill);
    if (c.spin_kept) fresh.scan.SetSpinHandOff(SpinHandOff{fresh.Fingerprint(), false});
    EXPECT_EQ(fresh.Play(), 8);
    EXPECT_EQ(fresh.store.Get("erg"), "255");
    EXPECT_EQ(fresh.store.Get("run"), "0");
    EXPECT_EQ(fresh.log.result_lines, std::vector<std::string>{"zahl = 255"});
    ASSERT_EQ(fresh.log.step_lines.size(), 9u);  // a line per capture, then the reason
    EXPECT_EQ(fresh.log.step_lines.back().rfind("kein Ergebnis: ", 0), 0u)
        << fresh.log.step_lines.back();
    ASSERT_EQ(fresh.said.size(), 1u);
    EXPECT_NE(fresh.said[0].find(c.said), std::string::npos) << fresh.said[0];
  }
}

// What the runner saw at the spin decides whether the box's number is this game's.
TEST_F(TextScanTest, TheHandOffTellsAnOldNumberFromANewOne) {
  struct Case {
    const char* name;
    bool changed_in_pause;
    std::uint32_t at_spin;  // what the box showed at the spin
    std::uint32_t now;      // what it shows when the reader looks
    const char* erg;
  };
  const Case cases[] = {
      {"a new number", false, Shows(5), Shows(17), "17"},
      {"the same number, the box changed meanwhile", true, Shows(17), Shows(17), "17"},
      {"the same number, nothing changed", false, Shows(17), Shows(17), "255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBench fresh;
    fresh.Show(c.at_spin);
    fresh.scan.SetSpinHandOff(SpinHandOff{fresh.Fingerprint(), c.changed_in_pause});
    fresh.Show(c.now);
    fresh.Play();
    EXPECT_EQ(fresh.store.Get("erg"), c.erg);
  }
}

// The page writes the result late: while the box still shows the last game's number nothing is
// taken, and once the new number stands it is.
TEST_F(TextScanTest, ALateResultIsNotTakenForTheOldOne) {
  Show(Shows(9));
  scan.SetSpinHandOff(SpinHandOff{Fingerprint(), false});
  Play([this](int captures) {
    if (captures == 4) Show(Shows(30));
  });
  EXPECT_EQ(store.Get("erg"), "30");
  EXPECT_EQ(scan.captures_made(), 6);
  EXPECT_NE(log.step_lines[0].find(
                text::DescribeReading(BoxReading{std::nullopt, NoReading::kUnchanged, ""})),
            std::string::npos)
      << log.step_lines[0];
}

TEST_F(TextScanTest, NoLanguageDataIsAnErrorAndNothingIsPublished) {
  open = []() -> BoxReadFunction { throw SuiteError("no eng.traineddata in /nowhere"); };
  EXPECT_THROW(scan.StepTick(), SuiteError);
  EXPECT_TRUE(scan.failed());
  scan.StepTick();  // stands still
  scan.PublishTick();
  EXPECT_EQ(store.Get("erg"), "old");
  EXPECT_EQ(store.Get("run"), "old");
  ASSERT_EQ(log.step_lines.size(), 1u);
  EXPECT_NE(log.step_lines[0].find("/nowhere"), std::string::npos);
  EXPECT_TRUE(ends.empty());  // the driver decides: a hidden reader ends, a window stays
}

// An English of the texts a text way's scan uses.
const velmor::testing::MapTexts& EnglishTexts() {
  static const velmor::testing::MapTexts english({
      {"velmor::reader::TextScan|Texterkennung fehlt: %1", "No text recognition: %1"},
      {"velmor::reader::TextScan|kein Ergebnis: %1", "no result: %1"},
      {"velmor::text::BoxReading|liest: %1 %2", "reads: %1 %2"},
      {"velmor::text::BoxReading|keine Zahl", "no number"},
      {"velmor::WheelColour|rot", "red"},
      {"Test|Sprachdaten fehlen in %1", "language data missing in %1"},
  });
  return english;
}

// The words of the step lines follow the scan's language, a failure's text among them; the
// result line, the published values and standard error's line are the same in every language.
TEST(TextScanLanguageTest, StepLinesInTheScansLanguageAndDataAsItIs) {
  const Texts& english = EnglishTexts();
  const struct {
    const char* name;
    std::uint32_t page;
    bool recognition;
    std::string last_line;
    std::string erg;
    std::vector<std::string> result_lines;
    std::vector<std::string> said;
  } cases[] = {
      {"read", Shows(3), true, ">>     2:  reads: 3 red", "3", {"zahl = 3"}, {}},
      {"nothing",
       kNoDigits,
       true,
       "no result: no number",
       "255",
       {"zahl = 255"},
       {"tamrix: no number read in the result box: no number 0 .. 36 in the box"}},
      {"no recognition",
       Shows(3),
       false,
       "No text recognition: language data missing in /nowhere",
       "old",
       {},
       {}},
  };
  for (const auto& c : cases) {
    TextBench bench;
    bench.Show(c.page);
    if (!c.recognition) {
      bench.open = []() -> BoxReadFunction {
        throw SuiteError(VELMOR_SOURCE("Test", "Sprachdaten fehlen in %1"), {"/nowhere"});
      };
    }
    ScanHooks hooks{{}, [&](int code) { bench.ends.push_back(code); }, "tamrix", &english};
    TextScan scan{bench.store,
                  bench.desktop,
                  bench.processes,
                  bench.log,
                  hooks,
                  ReadingWay{true, kBox, NewestEnd::kRight},
                  [&] { return bench.open(); },
                  [&](const std::string& line) { bench.said.push_back(line); },
                  8};
    for (int round = 0; round < 20 && scan.phase() != ScanPhase::Published && !scan.failed();
         ++round) {
      scan.PublishTick();
      try {
        scan.StepTick();
      } catch (const SuiteError&) {
      }
    }
    ASSERT_FALSE(bench.log.step_lines.empty()) << c.name;
    EXPECT_EQ(bench.log.step_lines.back(), c.last_line) << c.name;
    EXPECT_EQ(bench.store.Get("erg"), c.erg) << c.name;
    EXPECT_EQ(bench.log.result_lines, c.result_lines) << c.name;
    EXPECT_EQ(bench.said, c.said) << c.name;
  }
}

class RefusingDesktop : public FakeDesktop {
 public:
  using FakeDesktop::FakeDesktop;
  platform::ScreenImage CaptureArea(std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t) override {
    throw SuiteError("the compositor refused the capture");
  }
};

TEST_F(TextScanTest, ACaptureRefusedEndsTheReaderWithoutPublishing) {
  RefusingDesktop refusing;
  TextScan refused{store,
                   refusing,
                   processes,
                   log,
                   ScanHooks{{}, [this](int code) { ends.push_back(code); }, "tamrix"},
                   ReadingWay{true, kBox, NewestEnd::kRight},
                   open,
                   {},
                   8};
  EXPECT_THROW(refused.StepTick(), SuiteError);
  EXPECT_TRUE(refused.ended());
  EXPECT_EQ(ends, std::vector<int>{kScanFailed});
  EXPECT_EQ(store.Get("erg"), "old");
}

TEST_F(TextScanTest, TheStopRequestEndsWithAScreenshotAndPublishesNothing) {
  Show(Shows(17));
  store.values["ss3"] = "1";
  store.values["ss1"] = "1";
  Play();
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_EQ(screenshots, 1);
  EXPECT_EQ(store.Get("ss1"), "0");
  EXPECT_EQ(store.Get("ss3"), "0");
  EXPECT_EQ(store.Get("erg"), "old");
  EXPECT_EQ(scan.captures_made(), 0);
}

TEST_F(TextScanTest, AfterPublishingTheScreenshotAndKillAsTheLitWay) {
  Show(Shows(3));
  store.values["ss1"] = "1";
  store.values["kill"] = "1";
  processes.caller_matches = true;
  Play();
  EXPECT_EQ(store.Get("erg"), "3");
  EXPECT_EQ(screenshots, 1);
  EXPECT_EQ(store.Get("ss1"), "0");
  EXPECT_EQ(processes.terminated, std::vector<std::string>{"tamrix"});
  EXPECT_EQ(ends, std::vector<int>{0});
}

TEST(SpinHandOffTest, ParsesWhatTheRunnerPassesAndIgnoresTheRest) {
  platform::FakeDesktop desktop(40, 20);
  desktop.FillRect(0, 0, 20, 20, 0x0000FF);
  const text::BoxFingerprint fingerprint = text::BoxFingerprint::Of(desktop.CaptureScreen());
  const std::string hex = fingerprint.ToText();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool at_spin;
    bool changed;
    const char* said;  // a part of the line on standard error; "" for none
  };
  const Case cases[] = {
      {"none", {"hidden"}, false, false, ""},
      {"both", {"hidden", "--box-at-spin", hex, "--box-changed"}, true, true, ""},
      {"changed first", {"--box-changed", "--box-at-spin", hex}, true, true, ""},
      {"the fingerprint alone", {"hidden", "--box-at-spin", hex}, true, false, ""},
      {"no value", {"hidden", "--box-at-spin"}, false, false, "without a value"},
      {"a switch for a value", {"--box-at-spin", "--box-changed"}, false, true, "without a value"},
      {"not hex", {"--box-at-spin", "zz;x"}, false, false, "\"zz;x\" is no fingerprint"},
      {"empty", {"--box-at-spin", ""}, false, false, "is no fingerprint"},
      {"control bytes shown harmless", {"--box-at-spin", "a\nb\x1b"}, false, false, "\"a?b?\""},
      {"long value cut", {"--box-at-spin", std::string(5000, 'x')}, false, false, "xxx...\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    const SpinHandOff hand_off = ParseSpinHandOff(c.arguments, err);
    EXPECT_EQ(hand_off.at_spin.has_value(), c.at_spin);
    if (c.at_spin && hand_off.at_spin) {
      EXPECT_EQ(hand_off.at_spin->ToText(), hex);
    }
    EXPECT_EQ(hand_off.changed_since_spin, c.changed);
    if (*c.said == '\0') {
      EXPECT_EQ(err.str(), "");
    } else {
      const std::string said = err.str();
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
  }
}

TEST(BoxOutlineTest, FramesTheBoxOutsideAndClipsAtTheEdges) {
  auto picture_of = [](int w, int h) {
    platform::ScreenImage p;
    p.width = w;
    p.height = h;
    p.rgb.assign(static_cast<std::size_t>(w) * h * 3, 10);
    return p;
  };
  auto pixel = [](const platform::ScreenImage& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return std::array<int, 3>{p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
  };
  const std::array<int, 3> frame{255, 0, 255}, untouched{10, 10, 10};

  platform::ScreenImage p = picture_of(40, 30);
  OutlineBox(p, ResultBox{10, 10, 20, 10});
  EXPECT_EQ(pixel(p, 7, 7), frame);        // top-left corner of the frame
  EXPECT_EQ(pixel(p, 9, 15), frame);       // left side
  EXPECT_EQ(pixel(p, 32, 22), frame);      // bottom-right corner
  EXPECT_EQ(pixel(p, 10, 10), untouched);  // the box itself is left as it is
  EXPECT_EQ(pixel(p, 29, 19), untouched);
  EXPECT_EQ(pixel(p, 6, 15), untouched);  // beyond the frame
  EXPECT_EQ(pixel(p, 33, 15), untouched);

  // Off the picture, partly or wholly, or at the ends of the number range: no write outside.
  for (const ResultBox box : {ResultBox{-5, -5, 10, 10}, ResultBox{35, 25, 100, 100},
                              ResultBox{INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX},
                              ResultBox{INT32_MIN, INT32_MIN, 5, 5}, ResultBox{5, 5, 0, 10}}) {
    platform::ScreenImage q = picture_of(40, 30);
    OutlineBox(q, box);
    EXPECT_EQ(q.rgb.size(), 40u * 30 * 3);
  }
  platform::ScreenImage q = picture_of(40, 30);
  OutlineBox(q, ResultBox{-5, -5, 10, 10});
  EXPECT_EQ(pixel(q, 5, 0), frame);  // the visible part of the right side (x 5 .. 7)
  EXPECT_EQ(pixel(q, 8, 0), untouched);
  EXPECT_EQ(pixel(q, 0, 0), untouched);
}

}  // namespace
}  // namespace velmor::reader
