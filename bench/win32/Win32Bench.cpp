// Median times of the Win32 desktop layer and the registry store, one operation at a time:
//   bench_win32 [repetitions]
// The registry figures use a key of their own, removed at the end.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Win32Desktop.h"
#include "reader/JpegEncoder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Points spread over the screen, so that no read or move repeats the one before.
int PointX(int i) {
  return 100 + (i * 37) % 1700;
}
int PointY(int i) {
  return 100 + (i * 53) % 900;
}

void Report(const char* name, int repetitions, const std::function<void(int)>& operation) {
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(repetitions));
  operation(0);  // warm-up
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    operation(i);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  if (median >= 1000)
    std::printf("%-34s %10.2f ms  (%d runs)\n", name, median / 1000, repetitions);
  else
    std::printf("%-34s %10.1f us  (%d runs)\n", name, median, repetitions);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int heavy = std::max(1, repetitions / 20);
  velmor::platform::win32::Win32Desktop desktop;

  Report("ReadPixel (GetPixel of desktop DC)", repetitions,
         [&](int i) { desktop.ReadPixel(PointX(i), PointY(i)); });
  Report("SetCursorPos", repetitions, [&](int i) { desktop.SetCursorPos(PointX(i), PointY(i)); });
  std::int32_t x = 0, y = 0;
  Report("GetCursorPos", repetitions, [&](int) { desktop.GetCursorPos(x, y); });
  desktop.SetCursorPos(5, 5);
  Report("click (SendInput down + up)", repetitions, [&](int) {
    desktop.LeftButtonDown();
    desktop.LeftButtonUp();
  });
  Report("CaptureScreen (BitBlt + cursor)", heavy, [&](int) { desktop.CaptureScreen(); });
  const velmor::platform::ScreenImage screen = desktop.CaptureScreen();
  Report("JPEG of the capture (q90, float)", heavy,
         [&](int) { velmor::reader::EncodeJpeg(screen); });
  Report("capture + JPEG", heavy,
         [&](int) { velmor::reader::EncodeJpeg(desktop.CaptureScreen()); });
  Report("Sleep(1) with the 1 ms timer", std::min(repetitions, 100),
         [&](int) { desktop.SleepMs(1); });

  const std::string key = "Software\\velmor2-bench-" + std::to_string(::GetCurrentProcessId());
  velmor::RegistrySettingsStore store(key);
  Report("registry WriteSetting", repetitions,
         [&](int i) { store.WriteSetting("x" + std::to_string(i % 48), std::to_string(i)); });
  Report("registry ReadSetting", repetitions,
         [&](int i) { store.ReadSetting("x" + std::to_string(i % 48)); });
  Report("registry 97 reads (runner's first tick)", heavy, [&](int) {
    store.ReadSetting("ss2");
    for (int f = 0; f < 48; ++f) store.ReadSetting("x" + std::to_string(f));
    for (int f = 0; f < 48; ++f) store.ReadSetting("y" + std::to_string(f));
  });
  ::RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
  return 0;
}
