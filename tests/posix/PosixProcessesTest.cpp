/*
 * Starts a probe program through the Processes interface and checks what StartAndWait reports:
 * exit codes, failed starts, an expired bound and an exception from the wait callback. The fixture
 * passes a log path to the probe through the environment, and the tests read that log back to
 * learn the arguments it received and its pid. Tests that end the probe early need that pid logged
 * first, so their callbacks depend on the log having content.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/Processes.h"
#include "tests/shared/TempFolder.h"

namespace velmor::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadRawFile;
using testing::TempFolder;
using testing::WriteRawFile;
using namespace std::chrono_literals;

class StartAndWaitTest : public ::testing::Test {
 protected:
  StartAndWaitTest() { ::setenv("VELMOR_PROBE_LOG", log_.c_str(), 1); }
  ~StartAndWaitTest() override { ::unsetenv("VELMOR_PROBE_LOG"); }

  std::int32_t Run(const std::string& program, const std::vector<std::string>& arguments,
                   std::chrono::milliseconds bound = 60s) {
    return processes_->StartAndWait(program, arguments, bound, [this] { ++waits_; });
  }
  // Skips the four characters before the pid; stoi stops at the line end. An empty log makes
  // substr throw.
  pid_t LoggedPid() { return std::stoi(ReadRawFile(log_).substr(4)); }

  TempFolder temp_;
  fs::path log_ = temp_.path() / "probe.log";
  std::unique_ptr<Processes> processes_ = OpenSystemProcesses();
  int waits_ = 0;
};

TEST_F(StartAndWaitTest, GivesTheExitCode) {
  struct Case {
    std::vector<std::string> arguments;
    std::int32_t result;
  };
  // A death by signal is reported as 128 plus its number, so signal 15 gives 143.
  const Case cases[] = {
      {{}, 0}, {{"exit=3"}, 3}, {{"exit=255"}, 255}, {{"signal=15"}, 128 + SIGTERM}};
  for (const Case& c : cases)
    EXPECT_EQ(Run(VELMOR_PROBE_PATH, c.arguments), c.result)
        << ::testing::PrintToString(c.arguments);
}

TEST_F(StartAndWaitTest, PassesArgumentsInOrderAndNoOpenDescriptors) {
  int leaked = ::open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GE(leaked, 0);
  EXPECT_EQ(Run(VELMOR_PROBE_PATH, {"b a", "", "fds"}), 0);
  ::close(leaked);
  std::string log = ReadRawFile(log_);
  // The first line holds the pid and is cut off; the empty argument shows as an empty line.
  EXPECT_EQ(log.substr(log.find('\n') + 1), "b a\n\nfds\nfds=0\n");
}

TEST_F(StartAndWaitTest, ProgramThatCannotStartGivesMinusOne) {
  WriteRawFile(temp_.path() / "text", "just text\n");
  fs::permissions(temp_.path() / "text", fs::perms::owner_all);
  WriteRawFile(temp_.path() / "plain", "#!/bin/sh\nexit 0\n");
  // In order: no such file, executable but in no runnable format, a script not given execute
  // permission, a folder, an empty path.
  const fs::path programs[] = {temp_.path() / "missing", temp_.path() / "text",
                               temp_.path() / "plain", temp_.path(), ""};
  for (const fs::path& program : programs) EXPECT_EQ(Run(program, {}), -1) << program;
  EXPECT_EQ(waits_, 0);
}

TEST_F(StartAndWaitTest, PastTheBoundThatProcessIsEndedAndReaped) {
  const auto start = std::chrono::steady_clock::now();
  // On a busy machine the probe may take longer than the bound to log its pid: the wait
  // holds until it has, so that the test knows which process to look for.
  const auto until_logged = [this, start] {
    ++waits_;
    while (ReadRawFile(log_).empty() && std::chrono::steady_clock::now() - start < 20s)
      std::this_thread::sleep_for(5ms);
  };
  EXPECT_EQ(processes_->StartAndWait(VELMOR_PROBE_PATH, {"sleep"}, 200ms, until_logged), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  EXPECT_GT(waits_, 0);
  // Signal 0 only tests whether the pid exists, and a zombie's still does, so failure shows it was
  // reaped.
  EXPECT_NE(::kill(LoggedPid(), 0), 0) << "still running, or left as a zombie";
}

TEST_F(StartAndWaitTest, FailingWaitCallbackEndsTheProcessAndPassesTheError) {
  EXPECT_THROW(processes_->StartAndWait(VELMOR_PROBE_PATH, {"sleep"}, 60s,
                                        [this] {
                                          // Throwing before the pid is logged would leave
                                          // LoggedPid nothing to read.
                                          if (!ReadRawFile(log_).empty())
                                            throw std::runtime_error("repaint failed");
                                        }),
               std::runtime_error);
  EXPECT_NE(::kill(LoggedPid(), 0), 0);
}

}  // namespace
}  // namespace velmor::platform
