// A stand-in program for the launch and terminate tests. It does what its arguments and its
// environment say, so that a test can start it under any name:
//   exit=N            end with exit code N (else $VELMOR_PROBE_EXIT, else 0)
//   sleep             sleep for up to a minute first (also when $VELMOR_PROBE_SLEEP is set)
//   signal=N          end by signal N
//   fds               log how many descriptors beyond 0, 1, 2 it inherited
//   terminate=NAME    end every process named NAME, itself included; exit code 3 if it lives on
// With $VELMOR_PROBE_LOG set it first writes its pid and arguments there, one per line.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace {

int InheritedDescriptors() {
  int count = 0;
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return -1;
  while (const dirent* entry = ::readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    int fd = std::atoi(entry->d_name);
    if (fd > 2 && fd != ::dirfd(fds)) ++count;
  }
  ::closedir(fds);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int exit_code = 0;
  if (const char* code = std::getenv("VELMOR_PROBE_EXIT")) exit_code = std::atoi(code);
  bool sleep = std::getenv("VELMOR_PROBE_SLEEP") != nullptr;
  bool log_fds = false;
  int signal_number = 0;
  std::string terminate;
  for (const std::string& arg : args) {
    if (arg.starts_with("exit=")) exit_code = std::atoi(arg.c_str() + 5);
    if (arg == "sleep") sleep = true;
    if (arg.starts_with("signal=")) signal_number = std::atoi(arg.c_str() + 7);
    if (arg == "fds") log_fds = true;
    if (arg.starts_with("terminate=")) terminate = arg.substr(10);
  }

  const int inherited = InheritedDescriptors();  // before the log adds one of its own
  if (const char* log_path = std::getenv("VELMOR_PROBE_LOG")) {
    std::ofstream log(log_path, std::ios::app);
    log << "pid=" << ::getpid() << "\n";
    for (const std::string& arg : args) log << arg << "\n";
    if (log_fds) log << "fds=" << inherited << "\n";
  }
  if (sleep)
    for (int second = 0; second < 60; ++second) ::sleep(1);
  if (signal_number) ::kill(::getpid(), signal_number);
  if (!terminate.empty()) {
    // The caller ends itself the normal way, as the reader does.
    return velmor::platform::OpenSystemProcesses()->TerminateByName(terminate) ? 0 : 3;
  }
  return exit_code;
}
