// Feeds any text to the Run preparation and to a bounded number of steps, in the interpreter and
// in the reference engine side by side. The first line of the input is what the reader
// publishes; the rest is the script.
//
// Nothing here waits: the host only records what each engine asks of the window, the table and
// the reader, and checks that each request is one a sound interpreter can make. Any difference
// between the two engines, in a call or in their state after a step, stops the process.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/SuiteError.h"
#include "runner/script/ScriptEngine.h"
#include "tests/script/LinesHost.h"
#include "tests/script/ReferenceEngine.h"

namespace {

using velmor::script::EditorColour;
using velmor::script::ScriptEngine;
using velmor::script::testing::ReferenceEngine;

// Stops the process on any call a sound interpreter never makes.
void Require(bool condition) {
  if (!condition) std::abort();
}

class RecordingHost : public velmor::script::testing::LinesHost {
 public:
  std::vector<std::string> calls;  // what the engine asked, in order

  RecordingHost(std::string erg, std::vector<std::string> lines)
      : LinesHost(std::move(lines)), erg_(std::move(erg)) {}

  void SetEditorEnabled(bool enabled) override { editor_enabled_ = enabled; }
  void SetEditorColour(EditorColour colour) override {
    editor_light_ = colour == EditorColour::kLight3D;
  }
  void SetRunEnabled(bool enabled) override { run_enabled_ = enabled; }
  void SetStopEnabled(bool enabled) override { stop_enabled_ = enabled; }

  void SetGridRowCount(int rows) override {
    Require(rows >= 2);
    LinesHost::SetGridRowCount(rows);
  }
  void SetGridCell(int column, int row, const std::string& text) override {
    Require(column == 0 || column == 1);
    Require(row >= 1 && row <= velmor::script::kTableCapacity);  // an output field's position
    calls.push_back("cell " + std::to_string(column) + " " + std::to_string(row) + " " + text);
  }
  void SetLineCaption(const std::string& caption) override {
    Require(caption.size() >= 3 && caption.front() == '(' && caption.back() == ')');
    calls.push_back(caption);
  }
  // No step may run while a box is open.
  void ShowError(const std::string& text) override {
    Require(!text.empty());
    Require(running_ && !running_());
    calls.push_back("error " + text);
    ++errors_;
  }
  void ShowLineError(const std::string& text, int line) override {
    Require(line == velmor::script::kNoLine || (line >= 0 && line <= LineCount()));
    ShowError(text);
  }
  void SetStepTimerEnabled(bool enabled) override { step_timer_ = enabled; }
  void SetSpinPauseTimerEnabled(bool enabled) override { spin_pause_ = enabled; }
  void PlaceBet(std::uint16_t count, std::uint16_t field) override {
    Require(count == 1);
    calls.push_back("bet " + std::to_string(field));
    ++bets_;
  }
  void SpinWheel() override {
    calls.push_back("spin");
    ++spins_;
  }
  velmor::script::QueryResult Query() override {
    calls.push_back("query");
    ++reader_runs_;
    return velmor::script::QueryResult::Published(0, erg_);
  }

  template <typename Engine>
  void Watch(const Engine& engine) {
    running_ = [&engine] { return engine.ScriptRunning(); };
  }

  // The buttons and the editor say what the engine's state is.
  template <typename Engine>
  void RequireShows(const Engine& engine) const {
    const bool running = engine.ScriptRunning();
    Require(stop_enabled_ == running && run_enabled_ == !running);
    Require(editor_enabled_ == !running && editor_light_ == running);
  }

 private:
  std::string erg_;
  std::function<bool()> running_;
  bool editor_enabled_ = true;
  bool editor_light_ = false;
  bool run_enabled_ = true;
  bool stop_enabled_ = false;
  bool step_timer_ = true;
  bool spin_pause_ = false;
  int errors_ = 0;
  int bets_ = 0;
  int spins_ = 0;
  int reader_runs_ = 0;
};

// The runner offers Run for at most 100 lines; a few more reach past that bound.
constexpr std::size_t kMaxLines = 120;

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < kMaxLines) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Both engines on their own host: the same calls, and the same state to the last bit.
struct Pair {
  Pair(const std::string& erg, const std::vector<std::string>& lines)
      : host(erg, lines), reference_host(erg, lines) {
    host.Watch(engine);
    reference_host.Watch(reference);
  }

  void RequireSame() const {
    Require(host.calls == reference_host.calls);
    Require(engine.ScriptRunning() == reference.ScriptRunning());
    Require(engine.CurrentLine() == reference.CurrentLine());
    Require(!reference.ScriptRunning() || engine.NextStepLine() == reference.NextStepLine());
    Require(engine.RandomState() == reference.RandomState());
    const auto& variables = reference.Variables();
    Require(engine.VariableCount() == variables.VariableCount());
    for (std::uint16_t i = 1; i <= variables.VariableCount(); ++i) {
      const velmor::script::Value a = engine.VariableValue(i);
      const velmor::script::Value b = variables.ValueAt(i);
      Require(std::memcmp(&a, &b, 10) == 0);  // the 80 bits that carry the value
    }
  }

  RecordingHost host;
  RecordingHost reference_host;
  ScriptEngine engine{host, host};
  ReferenceEngine reference{reference_host, reference_host};
};

// Run: a preparation that succeeds starts at BEGIN (or the first line) with the window showing
// the run.
void PressRun(Pair& pair) {
  pair.engine.PrepareRun();
  pair.reference.PrepareRun();
  pair.host.RequireShows(pair.engine);
  pair.RequireSame();
  Require(!pair.engine.ScriptRunning() || pair.engine.CurrentLine() == pair.engine.StartLine());
}

template <typename Engine>
std::string StepOf(Engine& engine) {
  try {
    engine.ScriptStep();
  } catch (const velmor::SuiteError& e) {
    // The reader's result was no whole number; the run goes on.
    return e.what();
  }
  return {};
}

// Steps while the script runs, checking the window and the reference after each.
void Step(Pair& pair, int steps) {
  for (int i = 0; i < steps && pair.engine.ScriptRunning(); ++i) {
    const std::string thrown = StepOf(pair.engine);
    Require(StepOf(pair.reference) == thrown);
    pair.host.RequireShows(pair.engine);
    pair.RequireSame();
    const std::int32_t line = pair.engine.CurrentLine();
    Require(line >= 0 && line <= pair.host.LineCount() + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t first_end = text.find('\n');
  const std::string erg(text.substr(0, first_end));
  const std::string_view script =
      first_end == std::string_view::npos ? std::string_view() : text.substr(first_end + 1);
  Pair pair(erg, SplitLines(script));
  PressRun(pair);
  // A pass over the script and a few steps more, so that the wrap back to BEGIN is reached.
  Step(pair, pair.host.LineCount() + 8);
  if (pair.engine.ScriptRunning()) {
    // Run again while the script runs: a fresh preparation, and a few steps to see it took.
    PressRun(pair);
    Step(pair, 4);
  }
  pair.engine.StopScript();
  pair.reference.StopScript();
  pair.host.RequireShows(pair.engine);
  pair.RequireSame();
  return 0;
}
