#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "base/SuiteError.h"

extern char** environ;

namespace velmor::bench {

// Points spread over a 1920x1080 screen, so that no read or move repeats the one before.
inline int PointX(int i) {
  return 100 + (i * 37) % 1700;
}
inline int PointY(int i) {
  return 100 + (i * 53) % 900;
}

// What open() gives (a desktop), or nullptr with the benchmark skipped when it throws, as it
// does without an X server.
template <typename Open>
auto OpenOrSkip(benchmark::State& state, Open open) -> decltype(open()) {
  try {
    return open();
  } catch (const SuiteError& error) {
    state.SkipWithError(error.what());
    return nullptr;
  }
}

// Runs a program (looked up on PATH) with its output thrown away and waits for it; false when
// it could not run or failed.
inline bool RunQuietly(const std::vector<std::string>& command) {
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
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmor::bench
