// How long a hidden reader takes from its start to its first cursor move, the way the runner
// starts it for every query: the clock runs from just before the spawn to the moment the X
// server reports the pointer moving. The pointer events come to this program through the root
// window of an otherwise empty X server, so the wait blocks instead of spinning beside the
// reader. Each reader is ended right after its first move.
//   bench_reader_start [path/to/tamrix] [starts]
// Run it on an X server of its own: tests/tools/run-test.sh xvfb build/bin/bench_reader_start
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/FieldTable.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRestX = 1000;  // where the pointer waits between starts, on no field
constexpr int kRestY = 700;
constexpr int kTimeoutMs = 10000;

// A settings folder with every field placed on the screen, a working folder for the reader, and
// a runtime folder Qt is content with; removed at the end.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/reader-start-bench.XXXXXX";
    root_ = ::mkdtemp(pattern);
    const fs::path store = root_ / "config" / "velmor2";
    fs::create_directories(store);
    fs::create_directories(root_ / "work");
    fs::create_directory(root_ / "runtime");
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    for (int n = 0; n < velmor::kFieldCount; ++n) {
      std::ofstream(store / velmor::FieldXName(n)) << 40 + 30 * n;
      std::ofstream(store / velmor::FieldYName(n)) << 150;
    }
    for (const char* flag : {"ss1", "ss2", "ss3", "kill"}) std::ofstream(store / flag) << "0";
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
  }
  ~Scratch() { fs::remove_all(root_); }
  fs::path work() const { return root_ / "work"; }

 private:
  fs::path root_;
};

void MovePointerAway(Display* display, Window root) {
  XWarpPointer(display, None, root, 0, 0, 0, 0, kRestX, kRestY);
  XSync(display, False);
  XEvent event;
  while (XPending(display) > 0) XNextEvent(display, &event);
}

// Waits for a pointer motion away from the resting spot; false on the time-out.
bool AwaitMove(Display* display) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
  pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MotionNotify &&
          (event.xmotion.x_root != kRestX || event.xmotion.y_root != kRestY))
        return true;
    }
    ::poll(&descriptor, 1, 100);
  }
  return false;
}

// Milliseconds from the spawn to the first move, or a negative value when there was none.
double OneStart(Display* display, Window root, const std::string& program, const fs::path& work) {
  MovePointerAway(display, root);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("hidden"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  const bool moved = AwaitMove(display);
  const Clock::time_point end = Clock::now();
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!moved) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = fs::absolute(argc > 1 ? argv[1] : TAMRIX_PATH).string();
  const int starts = argc > 2 ? std::atoi(argv[2]) : 20;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bench_reader_start: no X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, PointerMotionMask);
  Scratch scratch;

  std::vector<double> times;
  for (int i = 0; i < starts; ++i) {
    const double ms = OneStart(display, root, program, scratch.work());
    if (ms < 0) {
      std::fprintf(stderr, "bench_reader_start: start %d made no move within %d ms\n", i + 1,
                   kTimeoutMs);
      XCloseDisplay(display);
      return 1;
    }
    std::printf("start %2d: %7.2f ms\n", i + 1, ms);
    times.push_back(ms);
    ::usleep(50000);  // let the server forget the ended client before the next start
  }
  std::printf("spawn to first cursor move, %d starts: median %.2f ms, min %.2f, max %.2f\n", starts,
              Median(times), *std::min_element(times.begin(), times.end()),
              *std::max_element(times.begin(), times.end()));
  XCloseDisplay(display);
  return 0;
}
