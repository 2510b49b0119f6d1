// One full-screen screenshot as the reader saves it (capture, JPEG, files), beside ImageMagick's
// import doing the same from a process of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/DesktopBenchMain.h"
#include "platform/Desktop.h"
#include "reader/JpegEncoder.h"
#include "reader/ScreenshotArchive.h"

namespace {

namespace fs = std::filesystem;
using velmor::bench::RunQuietly;
using velmor::platform::Desktop;

std::unique_ptr<Desktop> OpenOrSkip(benchmark::State& state) {
  return velmor::bench::OpenOrSkip(state, velmor::platform::OpenSystemDesktop);
}

// A working folder with the screenshot folder and its counter, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    // An array and not a literal pointer, because mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/reader-bench.XXXXXX";
    path_ = ::mkdtemp(pattern);
    fs::create_directory(path_ / "screenshot");
    // The archive's counter starts at 1, which is why BM_ScreenshotSave looks for 0001.jpg. The
    // temporary stream is closed at the end of this statement, so the text is on file before an
    // archive is made.
    std::ofstream(path_ / "screenshot" / "log.txt") << "1";
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_ScreenshotSave(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  ScratchFolder work;
  // Declared after the desktop and the folder it is given, so it is destroyed before either of
  // them.
  velmor::reader::ScreenshotArchive archive(*desktop, work.path());
  for (auto _ : state) archive.Save();
  // Takes the size of the first picture only, as a sample to set beside the bytes of
  // BM_ImportScreenshot.
  state.counters["bytes"] =
      static_cast<double>(fs::file_size(work.path() / "screenshot" / "0001.jpg"));
}
BENCHMARK(BM_ScreenshotSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CaptureScreen(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->CaptureScreen());
}
BENCHMARK(BM_CaptureScreen)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
  auto desktop = OpenOrSkip(state);
  if (!desktop) return;
  // Captured once before the loop, so that only the encoding is timed and each pass encodes the
  // same picture.
  const velmor::platform::ScreenImage screen = desktop->CaptureScreen();
  for (auto _ : state) benchmark::DoNotOptimize(velmor::reader::EncodeJpeg(screen));
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond);

void BM_ImportScreenshot(benchmark::State& state) {
  ScratchFolder work;
  const std::string shot = (work.path() / "shot.jpg").string();
  for (auto _ : state) {
    // Each pass writes to the same file name, so the size read after the loop is that of the last
    // picture. A failure returns before that, when there may be no file to measure.
    if (!RunQuietly({"/usr/bin/import", "-window", "root", shot})) {
      state.SkipWithError("cannot run /usr/bin/import");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(shot));
}
// A fixed five passes, instead of as many as the library would choose to fill its minimum time.
BENCHMARK(BM_ImportScreenshot)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

VELMOR_DESKTOP_BENCHMARK_MAIN()
