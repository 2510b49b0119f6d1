#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <thread>

#include "platform/Processes.h"
#include "platform/posix/ProcessNames.h"

extern char** environ;

namespace velmor::platform {

namespace {

constexpr std::chrono::milliseconds kPollInterval{2};

// A killed child reports as a shell would: 128 plus the signal number.
std::int32_t ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void KillAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// The child starts clean: no blocked or ignored signals and no descriptors beyond the standard
// three inherited from us.
class SpawnSettings {
 public:
  SpawnSettings() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnSettings() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

class PosixProcesses : public Processes {
 public:
  std::int32_t StartAndWait(const std::string& program, const std::vector<std::string>& arguments,
                            std::chrono::milliseconds bound,
                            const std::function<void()>& while_waiting,
                            std::uint16_t /*show_mode: X11 has none*/) override {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    {
      SpawnSettings settings;
      // glibc reports a failed exec here as well, so no child is left to wait for.
      if (::posix_spawn(&pid, program.c_str(), settings.actions(), settings.attributes(),
                        argv.data(), environ) != 0)
        return -1;
    }

    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      int status = 0;
      pid_t reaped = ::waitpid(pid, &status, WNOHANG);
      if (reaped == pid) return ExitCodeOf(status);
      if (reaped < 0 && errno != EINTR) return -1;  // reaped elsewhere: its code is lost
      if (std::chrono::steady_clock::now() >= deadline) {
        KillAndReap(pid);
        return -1;
      }
      if (while_waiting) {
        try {
          while_waiting();
        } catch (...) {
          KillAndReap(pid);  // leave no orphan behind an aborted wait
          throw;
        }
      }
      std::this_thread::sleep_for(kPollInterval);
    }
  }

  // Only this user's processes: run as root (a service, CI) it would otherwise end the readers
  // of every user on the machine.
  bool TerminateByName(const std::string& name) override {
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    bool self_matches = false;
    std::vector<pid_t> others;
    while (const dirent* entry = ::readdir(proc)) {
      if (!IsPidText(entry->d_name)) continue;
      struct stat owner {};
      if (::stat(("/proc/" + std::string(entry->d_name)).c_str(), &owner) != 0 ||
          owner.st_uid != user) {
        continue;
      }
      std::string executable = ExecutableTextOf(std::filesystem::path("/proc") / entry->d_name);
      if (executable.empty() || !ExecutableMatchesName(executable, name)) continue;
      pid_t pid = static_cast<pid_t>(std::stol(entry->d_name));
      if (pid == self)
        self_matches = true;
      else
        others.push_back(pid);
    }
    ::closedir(proc);

    // Every other instance, whatever order /proc lists them in: one left behind would be a
    // hidden reader that nothing ends.
    for (pid_t pid : others) ::kill(pid, SIGKILL);
    return self_matches;
  }
};

}  // namespace

std::unique_ptr<Processes> OpenSystemProcesses() {
  return std::make_unique<PosixProcesses>();
}

}  // namespace velmor::platform
