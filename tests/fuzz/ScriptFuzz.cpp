// Feeds any text to the Run preparation and to a bounded number of steps. The first line of the
// input is what the reader publishes; the rest is the script.
//
// Nothing here waits: the host only records what the interpreter asks of the window, the table
// and the reader, and checks that each request is one a sound interpreter can make.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/SuiteError.h"
#include "runner/script/ScriptEngine.h"
#include "tests/script/LinesHost.h"

namespace {

using velmor::script::EditorColour;
using velmor::script::ScriptEngine;

// Stops the process on any call a sound interpreter never makes.
void Require(bool condition) {
  if (!condition) std::abort();
}

class RecordingHost : public velmor::script::testing::LinesHost {
 public:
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
  void SetGridCell(int column, int row, const std::string&) override {
    Require(column == 0 || column == 1);
    Require(row >= 1 && row <= velmor::script::kTableCapacity);  // an output field's position
  }
  void SetLineCaption(const std::string& caption) override {
    Require(caption.size() >= 3 && caption.front() == '(' && caption.back() == ')');
  }
  // No step may run while a box is open.
  void ShowError(const std::string& text) override {
    Require(!text.empty());
    Require(engine_ != nullptr && !engine_->ScriptRunning());
    ++errors_;
  }
  void ShowLineError(const std::string& text, int line) override {
    Require(line == velmor::script::kNoLine || (line >= 0 && line <= LineCount()));
    ShowError(text);
  }
  void SetStepTimerEnabled(bool enabled) override { step_timer_ = enabled; }
  void SetSpinPauseTimerEnabled(bool enabled) override { spin_pause_ = enabled; }
  void PlaceBet(std::uint16_t count, std::uint16_t) override {
    Require(count == 1);
    ++bets_;
  }
  void SpinWheel() override { ++spins_; }
  velmor::script::QueryResult Query() override {
    ++reader_runs_;
    return velmor::script::QueryResult::Published(0, erg_);
  }

  void Watch(const ScriptEngine& engine) { engine_ = &engine; }

  // The buttons and the editor say what the engine's state is.
  void RequireShows(const ScriptEngine& engine) const {
    const bool running = engine.ScriptRunning();
    Require(stop_enabled_ == running && run_enabled_ == !running);
    Require(editor_enabled_ == !running && editor_light_ == running);
  }

 private:
  std::string erg_;
  const ScriptEngine* engine_ = nullptr;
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

// Run: a preparation that succeeds starts at BEGIN (or the first line) with the window showing
// the run.
void PressRun(ScriptEngine& engine, RecordingHost& host) {
  engine.PrepareRun();
  host.RequireShows(engine);
  Require(!engine.ScriptRunning() || engine.CurrentLine() == engine.StartLine());
}

// Steps while the script runs, checking the window after each.
void Step(ScriptEngine& engine, RecordingHost& host, int steps) {
  for (int i = 0; i < steps && engine.ScriptRunning(); ++i) {
    try {
      engine.ScriptStep();
    } catch (const velmor::SuiteError&) {
      // The reader's result was no whole number; the run goes on.
    }
    host.RequireShows(engine);
    const std::int32_t line = engine.CurrentLine();
    Require(line >= 0 && line <= host.LineCount() + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t first_end = text.find('\n');
  const std::string erg(text.substr(0, first_end));
  const std::string_view script =
      first_end == std::string_view::npos ? std::string_view() : text.substr(first_end + 1);
  RecordingHost host(erg, SplitLines(script));
  ScriptEngine engine(host, host);
  host.Watch(engine);
  PressRun(engine, host);
  // A pass over the script and a few steps more, so that the wrap back to BEGIN is reached.
  Step(engine, host, host.LineCount() + 8);
  if (engine.ScriptRunning()) {
    // Run again while the script runs: a fresh preparation, and a few steps to see it took.
    PressRun(engine, host);
    Step(engine, host, 4);
  }
  engine.StopScript();
  host.RequireShows(engine);
  return 0;
}
