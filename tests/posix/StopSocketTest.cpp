// Stop calls through the per-program socket: what a sender is told, what it leaves behind,
// and whom the inbox answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <future>

#include "base/SuiteError.h"
#include "platform/posix/StopSocket.h"
#include "tests/shared/OtherUser.h"
#include "tests/shared/TempFolder.h"

namespace velmor::platform::posix {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::TempFolder;

constexpr milliseconds kBound{5000};

// Sends a call from another thread and answers it here, as a program's event loop would.
StopOutcome SendWhileAnswering(StopSocket& inbox, StopAnswer answer, const fs::path& folder,
                               int& taken) {
  auto sent = std::async(std::launch::async, [&] { return SendStopCall(folder, kBound); });
  while (sent.wait_for(milliseconds(0)) != std::future_status::ready) {
    pollfd ready{inbox.EventDescriptor(), POLLIN, 0};
    ::poll(&ready, 1, 10);
    taken += inbox.TakeCalls(answer);
  }
  return sent.get();
}

int Connect(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(StopSocketTest, SenderLearnsWhatEachProgramStopped) {
  const struct {
    StopAnswer answer;
    int scripts, scans, idle;
  } cases[] = {
      {StopAnswer::kScript, 1, 0, 0},
      {StopAnswer::kScan, 0, 1, 0},
      {StopAnswer::kNothing, 0, 0, 1},
  };
  TempFolder temp;
  const fs::path folder = temp.path() / "stop";
  StopSocket inbox(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(AnswerLine(c.answer));
    int taken = 0;
    const StopOutcome outcome = SendWhileAnswering(inbox, c.answer, folder, taken);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(outcome.scripts, c.scripts);
    EXPECT_EQ(outcome.scans, c.scans);
    EXPECT_EQ(outcome.idle, c.idle);
    EXPECT_EQ(outcome.unanswered, 0);
    EXPECT_EQ(outcome.error, "");
  }
}

TEST(StopSocketTest, InboxIsShownUnderItsProcessIdWhileItLives) {
  TempFolder temp;
  const fs::path folder = temp.path() / "stop";
  {
    StopSocket inbox(folder);
    EXPECT_EQ(inbox.path(), folder / ("stop-" + std::to_string(::getpid())));
    EXPECT_TRUE(fs::is_socket(inbox.path()));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(StopSocketTest, NothingRunningIsNoError) {
  TempFolder temp;
  const StopOutcome missing = SendStopCall(temp.path() / "never-made", kBound);
  EXPECT_EQ(missing.error, "");
  EXPECT_EQ(missing.scripts + missing.scans + missing.idle + missing.unanswered, 0);

  const fs::path folder = temp.path() / "stop";
  EnsurePrivateFolder(folder);
  testing::WriteRawFile(folder / "notes", "not a socket");
  const StopOutcome empty = SendStopCall(folder, kBound);
  EXPECT_EQ(empty.error, "");
  EXPECT_EQ(empty.scripts + empty.scans + empty.idle + empty.unanswered, 0);
  EXPECT_TRUE(fs::exists(folder / "notes"));
}

// A program killed outright leaves its socket; nobody listens there any more.
TEST(StopSocketTest, SocketOfAnEndedProgramIsRemoved) {
  TempFolder temp;
  const fs::path folder = temp.path() / "stop";
  EnsurePrivateFolder(folder);
  const fs::path left = folder / "stop-4194305";  // above any process id
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, left.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  const StopOutcome outcome = SendStopCall(folder, kBound);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.scripts + outcome.scans + outcome.idle + outcome.unanswered, 0);
  EXPECT_FALSE(fs::exists(left));
}

// Only a socket is an ended program's leftover: a plain file or a link under an inbox's name
// stays, and so does what the link points at.
TEST(StopSocketTest, OnlySocketsAreRemovedAsLeftovers) {
  TempFolder temp;
  const fs::path folder = temp.path() / "stop";
  EnsurePrivateFolder(folder);
  const fs::path plain = folder / "stop-4194306";
  const fs::path link = folder / "stop-4194307";
  const fs::path target = temp.path() / "precious";
  std::ofstream(plain) << "not a socket";
  std::ofstream(target) << "kept";
  fs::create_symlink(target, link);
  const StopOutcome outcome = SendStopCall(folder, kBound);
  EXPECT_EQ(outcome.error, "");
  EXPECT_TRUE(fs::exists(plain));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(target));
}

// A program that takes no calls (stuck) costs the sender its bound, no more.
TEST(StopSocketTest, StuckProgramIsCountedAsUnanswered) {
  TempFolder temp;
  const fs::path folder = temp.path() / "stop";
  StopSocket inbox(folder);
  const StopOutcome outcome = SendStopCall(folder, milliseconds(200));
  EXPECT_EQ(outcome.unanswered, 1);
  EXPECT_EQ(outcome.scripts + outcome.scans + outcome.idle, 0);
  EXPECT_EQ(outcome.error, "");
  EXPECT_TRUE(fs::exists(inbox.path()));
}

TEST(StopSocketTest, FolderOthersCouldEnterIsRefused) {
  TempFolder temp;
  const fs::path open = temp.path() / "open";
  fs::create_directory(open);
  ::chmod(open.c_str(), 0755);
  const fs::path link = temp.path() / "link";
  const fs::path private_folder = temp.path() / "private";
  EnsurePrivateFolder(private_folder);
  fs::create_directory_symlink(private_folder, link);
  for (const fs::path& folder : {open, link}) {
    SCOPED_TRACE(folder.string());
    EXPECT_THROW(StopSocket{folder}, SuiteError);
    EXPECT_NE(SendStopCall(folder, kBound).error, "");
  }
}

// Another user reaching the socket (here through folders opened on purpose) is closed on
// unanswered and stops nothing.
TEST(StopSocketTest, OtherUserIsNotAnswered) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to be another user";
  testing::OpenTempFolder temp;
  const fs::path folder = temp.path() / "stop";
  StopSocket inbox(folder);
  ::chmod(folder.c_str(), 0755);
  ::chmod(inbox.path().c_str(), 0777);
  EXPECT_EQ(testing::RunAsOrdinaryUser([&]() -> std::string {
              const int fd = Connect(inbox.path());
              if (fd < 0) return "cannot connect: " + std::string(std::strerror(errno));
              ::close(fd);
              return "";
            }),
            "");
  EXPECT_EQ(inbox.TakeCalls(StopAnswer::kScript), 0);

  // The same socket answers its own user.
  const int fd = Connect(inbox.path());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(inbox.TakeCalls(StopAnswer::kScript), 1);
  char answer[16] = {};
  EXPECT_GT(::read(fd, answer, sizeof answer - 1), 0);
  EXPECT_EQ(std::string(answer), AnswerLine(StopAnswer::kScript));
  ::close(fd);
}

}  // namespace
}  // namespace velmor::platform::posix
