// Games a second of the simulation: examples/demo.cr (its FIN taken out, so that it plays on)
// against the fair wheel, on one core and on all cores; and the window's way of stepping beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner/script/ScriptEngine.h"
#include "runner/simulation/HeadlessView.h"
#include "runner/simulation/NumberSource.h"
#include "runner/simulation/SimulatedTable.h"
#include "runner/simulation/Simulation.h"

namespace {

using velmor::runner::simulation::RunSimulation;
using velmor::runner::simulation::SimulationSettings;

std::vector<std::string> DemoWithoutEnd() {
  std::ifstream file(VELMOR_DEMO_SCRIPT);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line == "FIN" ? "// FIN" : line);
  }
  return lines;
}

void Run(benchmark::State& state, int sessions, int threads) {
  const std::vector<std::string> lines = DemoWithoutEnd();
  SimulationSettings settings;
  settings.games = static_cast<int>(state.range(0));
  settings.sessions = sessions;
  settings.bank = 1'000'000'000;
  settings.threads = threads;
  std::int64_t games = 0;
  for (auto _ : state) {
    const auto result = RunSimulation(lines, settings);
    for (const auto& session : result.sessions) games += session.games;
  }
  state.counters["games_per_s"] =
      benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}

void BM_GamesOneCore(benchmark::State& state) {
  Run(state, 1, 1);
}
BENCHMARK(BM_GamesOneCore)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// As many sessions as cores, each on its own; against the same sessions on one core.
void BM_GamesAllCores(benchmark::State& state) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Run(state, cores, cores);
}
BENCHMARK(BM_GamesAllCores)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GamesAllSessionsOneCore(benchmark::State& state) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Run(state, cores, 1);
}
BENCHMARK(BM_GamesAllSessionsOneCore)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same games stepped one at a time as the runner window steps them (the step counter and the
// check for changed lines each step), against the simulation's batches of steps.
void BM_WindowStepGamesOneCore(benchmark::State& state) {
  using namespace velmor::runner::simulation;
  const std::vector<std::string> lines = DemoWithoutEnd();
  const auto games = static_cast<int>(state.range(0));
  std::int64_t played = 0;
  for (auto _ : state) {
    FairWheel wheel(1, 0);
    SimulatedTable table(wheel, 1'000'000'000);
    HeadlessView view(lines);
    velmor::script::ScriptEngine engine(view, table);
    engine.PrepareRun();
    while (engine.ScriptRunning() && table.spins() < games) engine.ScriptStep();
    played += table.spins();
  }
  state.counters["games_per_s"] =
      benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowStepGamesOneCore)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
