/*
 * Times single operations on an X server along two paths. The first group works through an
 * X11Desktop opened before the timed loop, so connecting does not count in its figures. The second
 * starts a command-line tool for each pass and waits for it, so process start and exit are part of
 * what is measured. A desktop that cannot be opened, or a tool that fails, marks just that
 * benchmark as skipped, with a message.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/x11/X11Desktop.h"

namespace {

using velmor::bench::PointX;
using velmor::bench::PointY;
using velmor::bench::RunQuietly;
using velmor::platform::x11::X11Desktop;

// A null result means the benchmark is already marked as skipped, so each caller returns before
// its loop.
std::unique_ptr<X11Desktop> OpenOrSkip(benchmark::State& state) {
  return velmor::bench::OpenOrSkip(state, [] { return std::make_unique<X11Desktop>(); });
}

void BM_ReadPixel(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  int i = 0;
  for (auto _ : state) {
    // The counter moves the point on with each pass: (100, 100), then (137, 153), and at 46 it has
    // wrapped to (102, 738).
    benchmark::DoNotOptimize(desktop->ReadPixel(PointX(i), PointY(i)));
    ++i;
  }
}
BENCHMARK(BM_ReadPixel);

void BM_SetCursorPos(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  int i = 0;
  for (auto _ : state) {
    desktop->SetCursorPos(PointX(i), PointY(i));
    ++i;
  }
}
BENCHMARK(BM_SetCursorPos);

void BM_GetCursorPos(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  std::int32_t x = 0;
  std::int32_t y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->GetCursorPos(x, y));
}
BENCHMARK(BM_GetCursorPos);

void BM_Click(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  // Done once, outside the timing; the point lies outside the range of PointX and PointY, which
  // starts at 100.
  desktop->SetCursorPos(5, 5);
  for (auto _ : state) {
    desktop->LeftButtonDown();
    desktop->LeftButtonUp();
  }
}
BENCHMARK(BM_Click);

void BM_CaptureScreen(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->CaptureScreen());
}
BENCHMARK(BM_CaptureScreen)->Unit(benchmark::kMillisecond);

// The two ways of copying the screen, without the cursor.
void BM_GrabThroughSharedMemory(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  for (auto _ : state) {
    // A failed grab ends the run instead of falling back to the request path, whose time would
    // otherwise be mixed into this figure.
    if (!velmor::platform::x11::GrabThroughSharedMemory(desktop->screen_source())) {
      state.SkipWithError("no shared memory with the X server");
      return;
    }
  }
}
BENCHMARK(BM_GrabThroughSharedMemory)->Unit(benchmark::kMillisecond);

void BM_GrabThroughRequest(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  for (auto _ : state)
    benchmark::DoNotOptimize(velmor::platform::x11::GrabThroughRequest(desktop->screen_source()));
}
BENCHMARK(BM_GrabThroughRequest)->Unit(benchmark::kMillisecond);

void BM_ReadCursorSnapshot(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->ReadCursorSnapshot());
}
BENCHMARK(BM_ReadCursorSnapshot);

// The same through the command-line tools: a process per operation.
void RunTool(benchmark::State& state, const std::vector<std::string>& command) {
  for (auto _ : state) {
    // A non-zero exit code counts as failure too, so a tool that starts but cannot reach the
    // display is not timed as a success.
    if (!RunQuietly(command)) {
      state.SkipWithError(("cannot run " + command[0]).c_str());
      return;
    }
  }
}

void BM_XdotoolMouseMove(benchmark::State& state) {
  // The target is the same in each pass, so unlike BM_SetCursorPos only the first one has a
  // distance to cover.
  RunTool(state, {"xdotool", "mousemove", "640", "480"});
}
BENCHMARK(BM_XdotoolMouseMove)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_XdotoolClick(benchmark::State& state) {
  // The zero delay keeps the tool's own pause between clicks out of the time; the last 1 is the
  // left button.
  RunTool(state, {"xdotool", "click", "--delay", "0", "1"});
}
BENCHMARK(BM_XdotoolClick)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ImportOnePixel(benchmark::State& state) {
  // Crops the root window to the pixel at (640, 480) and writes it as text to standard output,
  // which RunQuietly discards.
  RunTool(state, {"/usr/bin/import", "-window", "root", "-crop", "1x1+640+480", "txt:-"});
}
BENCHMARK(BM_ImportOnePixel)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
