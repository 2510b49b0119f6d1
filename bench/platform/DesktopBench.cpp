// The desktop of this session, whichever backend it is: run on an X server, on a wlroots
// compositor and in a GNOME session to set them side by side (see CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"
#include "bench/DesktopBenchMain.h"
#include "platform/Desktop.h"

namespace {

using velmor::bench::PointX;
using velmor::bench::PointY;
using velmor::platform::Desktop;

std::unique_ptr<Desktop> OpenOrSkip(benchmark::State& state) {
  return velmor::bench::OpenOrSkip(state, velmor::platform::OpenSystemDesktop);
}

// One probe of the reader's scan.
void BM_Probe(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(desktop->ReadPixel(PointX(i), PointY(i)));
    ++i;
  }
}
BENCHMARK(BM_Probe)->Unit(benchmark::kMicrosecond);

void BM_Move(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  int i = 0;
  for (auto _ : state) {
    desktop->SetCursorPos(PointX(i), PointY(i));
    ++i;
  }
}
BENCHMARK(BM_Move)->Unit(benchmark::kMicrosecond);

void BM_Click(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  desktop->SetCursorPos(5, 5);
  for (auto _ : state) {
    desktop->LeftButtonDown();
    desktop->LeftButtonUp();
  }
}
BENCHMARK(BM_Click)->Unit(benchmark::kMicrosecond);

void BM_Screenshot(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->CaptureScreen());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_DESKTOP_BENCHMARK_MAIN()
