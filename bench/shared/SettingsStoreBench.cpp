// Each call opens, reads or replaces, and closes one value file; nothing is cached.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/posix/FolderSettingsStore.h"
#include "shared/FieldTable.h"

namespace {

// A store in a fresh folder beside the other temporary files, removed at the end.
class BenchStore {
 public:
  BenchStore() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmor-bench.XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    store_ = std::make_unique<velmor::FolderSettingsStore>(root_ / "velmor2");
  }
  ~BenchStore() { std::filesystem::remove_all(root_); }
  velmor::FolderSettingsStore& operator*() { return *store_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<velmor::FolderSettingsStore> store_;
};

void BM_ReadSetting(benchmark::State& state) {
  BenchStore store;
  (*store).WriteSetting("x17", std::string(static_cast<std::size_t>(state.range(0)), '7'));
  for (auto _ : state) benchmark::DoNotOptimize((*store).ReadSetting("x17"));
}
BENCHMARK(BM_ReadSetting)->Arg(4)->Arg(4096);

void BM_ReadAbsentSetting(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).ReadSetting("ss3"));
}
BENCHMARK(BM_ReadAbsentSetting);

// Each write changes the value, as a real one does.
void BM_WriteSetting(benchmark::State& state) {
  BenchStore store;
  const std::string texts[] = {std::string(static_cast<std::size_t>(state.range(0)), '7'),
                               std::string(static_cast<std::size_t>(state.range(0)), '8')};
  std::size_t turn = 0;
  for (auto _ : state) (*store).WriteSetting("x17", texts[turn++ % 2]);
}
BENCHMARK(BM_WriteSetting)->Arg(4)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A write of the text the value already holds.
void BM_WriteSameSetting(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) (*store).WriteSetting("x17", "1234");
}
BENCHMARK(BM_WriteSameSetting)->Unit(benchmark::kMicrosecond);

// The runner's first status tick: all 96 coordinates.
void BM_LoadFieldTable(benchmark::State& state) {
  BenchStore store;
  velmor::StoreFieldTable(*store, velmor::FieldTable{});
  for (auto _ : state) benchmark::DoNotOptimize(velmor::LoadFieldTable(*store));
}
BENCHMARK(BM_LoadFieldTable)->Unit(benchmark::kMicrosecond);

// The setup tool after each nudge of a point: all 96 coordinates, two of them changed.
void BM_StoreFieldTable(benchmark::State& state) {
  BenchStore store;
  velmor::FieldTable table{};
  velmor::StoreFieldTable(*store, table);
  for (auto _ : state) {
    ++table[17].x;
    ++table[17].y;
    velmor::StoreFieldTable(*store, table);
  }
}
BENCHMARK(BM_StoreFieldTable)->Unit(benchmark::kMicrosecond);

// All 96 coordinates changed (a whole new table).
void BM_StoreChangedFieldTable(benchmark::State& state) {
  BenchStore store;
  velmor::FieldTable table{};
  for (auto _ : state) {
    for (auto& field : table) ++field.x, ++field.y;
    velmor::StoreFieldTable(*store, table);
  }
}
BENCHMARK(BM_StoreChangedFieldTable)->Unit(benchmark::kMillisecond);

}  // namespace
