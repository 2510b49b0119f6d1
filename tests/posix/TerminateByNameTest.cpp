// Each test starts its own sleeping processes under names that hold this test's pid, so that
// no other process on the machine can match.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Processes.h"
#include "tests/shared/TempFolder.h"

extern char** environ;

namespace velmor::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TerminateByNameTest : public ::testing::Test {
 protected:
  ~TerminateByNameTest() override {
    for (pid_t pid : started_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  // A copy of the sleeping probe under this path, started.
  pid_t StartCopy(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file(VELMOR_PROBE_PATH, path, fs::copy_options::overwrite_existing);
    std::string program = path.string(), sleep = "sleep";
    char* argv[] = {program.data(), sleep.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    started_.push_back(pid);
    return pid;
  }

  // Whether the process ended by SIGKILL within a generous time; false while it runs on.
  bool EndedByKill(pid_t pid, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(started_, pid);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(5ms);
    }
  }

  testing::TempFolder temp_;
  const std::string base_ = "tamrix" + std::to_string(::getpid());
  std::vector<pid_t> started_;
  std::unique_ptr<Processes> processes_ = OpenSystemProcesses();
};

TEST_F(TerminateByNameTest, EndsExactlyTheProcessesOfThatName) {
  const fs::path bin = temp_.path() / "bin";
  const std::string long_name = base_ + "withalongtail";  // beyond the 15 characters of comm
  ASSERT_GT(long_name.size(), 15u);
  struct Case {
    fs::path executable;
    bool ends;
  };
  const Case cases[] = {
      {bin / base_, true},
      {temp_.path() / "other" / base_, true},
      {bin / ("TAMRIX" + base_.substr(6)), true},
      {bin / ("TamRix" + base_.substr(6)), true},
      {bin / long_name, true},
      {bin / long_name.substr(0, 15), false},
      {bin / (base_ + ".bak"), false},
      {bin / ("x" + base_), false},
      {bin / (base_ + "0"), false},
      {temp_.path() / base_ / "inner", false},
  };
  std::vector<pid_t> pids;
  for (const Case& c : cases) pids.push_back(StartCopy(c.executable));

  processes_->TerminateByName(base_);
  processes_->TerminateByName(long_name);

  for (std::size_t i = 0; i < pids.size(); ++i) {
    // Survivors are given a moment too, so that a late kill would still show.
    EXPECT_EQ(EndedByKill(pids[i], cases[i].ends ? 10s : 100ms), cases[i].ends)
        << cases[i].executable;
  }
}

TEST_F(TerminateByNameTest, MatchesAReplacedBinaryAndTheWholePath) {
  const fs::path deleted = temp_.path() / "old" / base_;
  const fs::path full = temp_.path() / "full" / (base_ + "full");
  pid_t deleted_pid = StartCopy(deleted);
  pid_t full_pid = StartCopy(full);
  fs::remove(deleted);

  processes_->TerminateByName(base_);
  processes_->TerminateByName(full.string());

  EXPECT_TRUE(EndedByKill(deleted_pid, 10s));
  EXPECT_TRUE(EndedByKill(full_pid, 10s));
}

// As root (a service, CI) the name reaches no other user's process.
TEST_F(TerminateByNameTest, EndsOnlyThisUsersProcesses) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a process as another user";
  // A folder of the test's own that the other user can reach: the test's temporary folder may
  // lie in one only its user may enter.
  std::string pattern = "/tmp/velmor-other-user.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path shared = pattern;
  struct Remove {
    fs::path path;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remove_shared{shared};
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const fs::path executable = shared / base_;
  fs::copy_file(VELMOR_PROBE_PATH, executable);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    std::string program = executable.string(), sleep = "sleep";
    char* argv[] = {program.data(), sleep.data(), nullptr};
    ::execv(program.c_str(), argv);
    ::_exit(127);
  }
  started_.push_back(other);
  const pid_t own = StartCopy(temp_.path() / "mine" / base_);
  // The other user's copy runs the program before the name is called.
  const fs::path other_exe = "/proc/" + std::to_string(other) + "/exe";
  std::error_code error;
  for (int i = 0; i < 500 && fs::read_symlink(other_exe, error) != executable; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(fs::read_symlink(other_exe, error), executable);

  processes_->TerminateByName(base_);

  EXPECT_TRUE(EndedByKill(own, 10s));
  EXPECT_FALSE(EndedByKill(other, 300ms)) << "another user's process was ended";
}

TEST_F(TerminateByNameTest, CallerEndsItselfWithCodeZeroAfterTheOthers) {
  const fs::path caller = temp_.path() / "bin" / base_;
  pid_t other = StartCopy(temp_.path() / "more" / base_);
  // The caller is started like the reader is: through StartAndWait, which reports its exit code.
  fs::create_directories(caller.parent_path());
  fs::copy_file(VELMOR_PROBE_PATH, caller);
  EXPECT_EQ(processes_->StartAndWait(caller, {"terminate=" + base_}, 60s, nullptr), 0);
  EXPECT_TRUE(EndedByKill(other, 10s));
}

}  // namespace
}  // namespace velmor::platform
