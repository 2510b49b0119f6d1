// One step of the interpreter on typical lines, with 1000 variables declared. The lines name V1,
// the first declared, whose lookup scans the whole table. The step timer can fire every
// millisecond.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runner/script/ScriptEngine.h"
#include "tests/script/LinesHost.h"

namespace {

using velmor::script::ScriptEngine;

class QuietHost : public velmor::script::testing::LinesHost {
 public:
  using LinesHost::LinesHost;
  void SetGridCell(int, int, const std::string& text) override { benchmark::DoNotOptimize(text); }
  void SetLineCaption(const std::string& caption) override { benchmark::DoNotOptimize(caption); }
  void ShowError(const std::string&) override { errors_ = true; }
  void PlaceBet(std::uint16_t, std::uint16_t field) override { benchmark::DoNotOptimize(field); }
  velmor::script::QueryResult Query() override {
    return velmor::script::QueryResult::Published(0, "17");
  }
  bool errors() const { return errors_; }

 private:
  bool errors_ = false;
};

// 1000 variables V1 to V1000 and an output field for V1, then the line many times over, so that
// nearly every step executes it. Blocks are balanced by END lines before BEGIN.
std::vector<std::string> ScriptOf(const std::string& line) {
  std::vector<std::string> lines = {"VAR $v 1 1000", "INIT v1"};
  const bool block = line.rfind("IF", 0) == 0;
  constexpr int kCopies = 96;
  if (block) lines.insert(lines.end(), kCopies, "END");
  lines.push_back("BEGIN");
  lines.insert(lines.end(), kCopies, line);
  return lines;
}

void BM_Step(benchmark::State& state, const std::string& line) {
  QuietHost host(ScriptOf(line));
  ScriptEngine engine(host, host);
  engine.PrepareRun();
  for (auto _ : state) engine.ScriptStep();
  if (host.errors() || !engine.ScriptRunning()) state.SkipWithError("the script stopped");
}

BENCHMARK_CAPTURE(BM_Step, assign, std::string("v1 = v2"));
BENCHMARK_CAPTURE(BM_Step, add_number, std::string("v1 + 2.5"));
BENCHMARK_CAPTURE(BM_Step, inc_indexed, std::string("INC $v,1"));
BENCHMARK_CAPTURE(BM_Step, condition_holds, std::string("IF v1 < 1e9 THEN"));
BENCHMARK_CAPTURE(BM_Step, print, std::string("PRINT v1"));
BENCHMARK_CAPTURE(BM_Step, setzen, std::string("SETZEN v1"));
BENCHMARK_CAPTURE(BM_Step, random, std::string("RANDOM v1"));
BENCHMARK_CAPTURE(BM_Step, comment, std::string("// a remark about the next line"));

// A false condition reads every line up to its END within one step.
void BM_StepSkippingBlock(benchmark::State& state) {
  std::vector<std::string> lines = {"VAR $v 1 1000", "BEGIN", "IF v1 > 1 THEN"};
  lines.insert(lines.end(), 90, "INC v1000 // skipped");
  lines.push_back("END");
  QuietHost host(lines);
  ScriptEngine engine(host, host);
  engine.PrepareRun();
  for (auto _ : state) engine.ScriptStep();
}
BENCHMARK(BM_StepSkippingBlock);

// Run on a script that fills both tables.
void BM_PrepareFullTables(benchmark::State& state) {
  QuietHost host({"VAR $v 1 1000", "INIT $o 1 1000", "BEGIN"});
  ScriptEngine engine(host, host);
  for (auto _ : state) engine.PrepareRun();
}
BENCHMARK(BM_PrepareFullTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
