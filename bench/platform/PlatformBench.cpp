#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11Desktop.h"
#include "shared/SuiteError.h"

extern char** environ;

namespace {

using velmor::platform::x11::X11Desktop;

std::unique_ptr<X11Desktop> OpenOrSkip(benchmark::State& state) {
  try {
    return std::make_unique<X11Desktop>();
  } catch (const velmor::SuiteError& error) {
    state.SkipWithError(error.what());
    return nullptr;
  }
}

// Runs a program with its output thrown away and waits for it; false when it could not run or
// failed.
bool RunQuietly(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Points spread over the screen, so that no read or move repeats the one before.
int PointX(int i) {
  return 100 + (i * 37) % 1700;
}
int PointY(int i) {
  return 100 + (i * 53) % 900;
}

void BM_ReadPixel(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  int i = 0;
  for (auto _ : state) {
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
    if (!RunQuietly(command)) {
      state.SkipWithError(("cannot run " + command[0]).c_str());
      return;
    }
  }
}

void BM_XdotoolMouseMove(benchmark::State& state) {
  RunTool(state, {"xdotool", "mousemove", "640", "480"});
}
BENCHMARK(BM_XdotoolMouseMove)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_XdotoolClick(benchmark::State& state) {
  RunTool(state, {"xdotool", "click", "--delay", "0", "1"});
}
BENCHMARK(BM_XdotoolClick)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ImportOnePixel(benchmark::State& state) {
  RunTool(state, {"/usr/bin/import", "-window", "root", "-crop", "1x1+640+480", "txt:-"});
}
BENCHMARK(BM_ImportOnePixel)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
