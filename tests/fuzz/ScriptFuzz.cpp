// Feeds any text to the Run preparation and to a bounded number of steps. The first line of the
// input is what the reader publishes; the rest is the script.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runner/script/ScriptEngine.h"
#include "shared/SuiteError.h"
#include "tests/script/LinesHost.h"

namespace {

// Stops the process on any call a sound interpreter never makes.
void Require(bool condition) {
  if (!condition) std::abort();
}

class FuzzHost : public velmor::script::testing::LinesHost {
 public:
  FuzzHost(std::string erg, std::vector<std::string> lines)
      : LinesHost(std::move(lines)), erg_(std::move(erg)) {}

  void SetGridRowCount(int rows) override {
    Require(rows >= 2);
    LinesHost::SetGridRowCount(rows);
  }
  void SetGridCell(int column, int row, const std::string&) override {
    Require(column == 0 || column == 1);
    Require(row >= 1 && row <= 1000);
  }
  void SetLineCaption(const std::string& caption) override {
    Require(caption.size() >= 3 && caption.front() == '(' && caption.back() == ')');
  }
  void ShowError(const std::string& text) override { Require(!text.empty()); }
  void PlaceBet(std::uint16_t count, std::uint16_t) override { Require(count == 1); }
  std::string ReadSetting(const std::string& name) override {
    Require(name == "erg");
    return erg_;
  }

 private:
  std::string erg_;
};

constexpr int kSteps = 600;
// The runner offers Run for at most 100 lines; a little more keeps the search fast.
constexpr std::size_t kMaxLines = 200;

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

void StepMany(velmor::script::ScriptEngine& engine, int steps) {
  for (int i = 0; i < steps; ++i) {
    try {
      engine.ScriptStep();
    } catch (const velmor::SuiteError&) {
      // The reader's result was no whole number; the run goes on.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t first_end = text.find('\n');
  const std::string erg(text.substr(0, first_end));
  const std::string_view script =
      first_end == std::string_view::npos ? std::string_view() : text.substr(first_end + 1);
  FuzzHost host(erg, SplitLines(script));
  velmor::script::ScriptEngine engine(host);
  engine.PrepareRun();
  StepMany(engine, kSteps / 2);
  engine.PrepareRun();  // Run again, perhaps while the script runs
  StepMany(engine, kSteps / 2);
  const std::int32_t line = engine.CurrentLine();
  Require(line >= 0 && line <= host.LineCount() + 1);
  return 0;
}
