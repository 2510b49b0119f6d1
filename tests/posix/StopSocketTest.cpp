// Stop calls through the per-program socket: what a sender is told, what it leaves behind,
// and whom the inbox answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "base/SuiteError.h"
#include "platform/posix/StopSocket.h"
#include "platform/posix/SuitePrograms.h"
#include "tests/shared/OtherUser.h"
#include "tests/shared/ScopedEnv.h"
#include "tests/shared/TempFolder.h"

namespace velmor::platform::posix {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::TempFolder;

constexpr milliseconds kBound{5000};

// Sends a call from another thread and answers it here, as a program's event loop would.
template <class Send>
StopOutcome SendWhileAnswering(StopSocket& inbox, StopAnswer answer, Send send, int& taken) {
  auto sent = std::async(std::launch::async, send);
  while (sent.wait_for(milliseconds(0)) != std::future_status::ready) {
    pollfd ready{inbox.EventDescriptor(), POLLIN, 0};
    ::poll(&ready, 1, 10);
    taken += inbox.TakeCalls(answer);
  }
  return sent.get();
}

StopOutcome SendWhileAnswering(StopSocket& inbox, StopAnswer answer, const fs::path& folder,
                               int& taken) {
  return SendWhileAnswering(
      inbox, answer, [&] { return SendStopCall(folder, kBound); }, taken);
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

// A runtime folder's path may be longer than a socket's address holds (about 100 bytes): the
// inbox opens there all the same, takes calls, and a leftover there is removed.
TEST(StopSocketTest, InboxWorksInFoldersOfAnyLength) {
  TempFolder temp;
  int n = 0;
  for (const std::size_t extra : {0, 60, 90, 300, 1500}) {
    SCOPED_TRACE(extra);
    fs::path parent = temp.path() / ("case" + std::to_string(n++));
    for (std::size_t left = extra; left > 0;) {
      const std::size_t part = std::min<std::size_t>(left, 200);
      parent /= std::string(part, 'r');
      left -= part;
    }
    fs::create_directories(parent);
    const fs::path folder = parent / "velmor2";
    StopSocket inbox(folder);
    EXPECT_TRUE(fs::is_socket(inbox.path()));
    int taken = 0;
    const StopOutcome outcome = SendWhileAnswering(inbox, StopAnswer::kScript, folder, taken);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(outcome.scripts, 1);
    EXPECT_EQ(outcome.unanswered, 0);
    EXPECT_EQ(outcome.error, "");
  }
}

// The call goes to every folder given, each once, and names the running programs whose inbox
// none of them holds.
TEST(StopSocketTest, CallReachesEveryFolderAndNamesProgramsWithoutAnInbox) {
  TempFolder temp;
  const fs::path with_inbox = temp.path() / "a";
  const fs::path empty = temp.path() / "b";
  EnsurePrivateFolder(empty);
  StopSocket inbox(with_inbox);
  const int self = ::getpid();
  const SuiteProcess runner{self, "velmor_prog", {}, true};
  const SuiteProcess reader{4194310, "tamrix", {}, true};  // above any process id: no inbox
  const std::string self_name = "velmor_prog (PID " + std::to_string(self) + ")";
  const struct {
    const char* name;
    std::vector<fs::path> folders;
    std::vector<SuiteProcess> running;
    int scripts;
    std::vector<std::string> unreached;
  } cases[] = {
      {"its inbox found", {with_inbox}, {runner}, 1, {}},
      {"one without an inbox", {with_inbox}, {runner, reader}, 1, {"tamrix (PID 4194310)"}},
      {"a folder named twice is called once", {with_inbox, with_inbox / "."}, {runner}, 1, {}},
      {"the inbox in the second folder",
       {empty, temp.path() / "never-made", with_inbox},
       {runner},
       1,
       {}},
      {"its folder not among them", {empty}, {runner}, 0, {self_name}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int taken = 0;
    const StopOutcome outcome = SendWhileAnswering(
        inbox, StopAnswer::kScript, [&] { return SendStopCall(c.folders, c.running, kBound); },
        taken);
    EXPECT_EQ(outcome.scripts, c.scripts);
    EXPECT_EQ(taken, c.scripts);
    EXPECT_EQ(outcome.unreached, c.unreached);
    EXPECT_EQ(outcome.error, "");
  }
}

// Where a program looks for its inbox and which desktop it is on, from its environment.
TEST(ProgramPlaceTest, FollowsTheEnvironment) {
  const std::string fallback = "/tmp/velmor2-" + std::to_string(::geteuid());
  const struct {
    std::map<std::string, std::string> environment;
    std::string x_display, wayland_socket, stop_folder;
  } cases[] = {
      {{}, "", "", fallback},
      {{{"XDG_RUNTIME_DIR", "/run/user/5"}, {"DISPLAY", ":3"}}, ":3", "", "/run/user/5/velmor2"},
      {{{"XDG_RUNTIME_DIR", "relative"}}, "", "", fallback},
      {{{"XDG_RUNTIME_DIR", "/r"}, {"WAYLAND_DISPLAY", "wayland-1"}},
       "",
       "/r/wayland-1",
       "/r/velmor2"},
      {{{"WAYLAND_DISPLAY", "/s/wayland-9"}}, "", "/s/wayland-9", fallback},
      {{{"WAYLAND_DISPLAY", "wayland-1"}}, "", "", fallback},  // no runtime folder: no socket
  };
  for (const auto& c : cases) {
    const ProgramPlace place = PlaceFromEnvironment([&c](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(place.x_display, c.x_display);
    EXPECT_EQ(place.wayland_socket, c.wayland_socket);
    EXPECT_EQ(place.stop_folder, fs::path(c.stop_folder));
  }
}

TEST(ProgramPlaceTest, SameDesktopByEitherDisplay) {
  const ProgramPlace none{};
  const ProgramPlace x3{":3", "", "/a"};
  const ProgramPlace x4{":4", "", "/a"};
  const ProgramPlace w1{"", "/r/wayland-1", "/b"};
  const ProgramPlace w1_x3{":3", "/r/wayland-1", "/c"};
  const ProgramPlace other_w1{"", "/q/wayland-1", "/b"};
  const struct {
    ProgramPlace a, b;
    bool same;
  } cases[] = {
      {none, none, false}, {x3, x3, true},    {x3, x4, false},       {x3, none, false},
      {w1, w1_x3, true},   {x3, w1_x3, true}, {w1, other_w1, false}, {none, w1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.SameDesktopAs(c.b), c.same)
        << c.a.x_display << c.a.wayland_socket << " / " << c.b.x_display << c.b.wayland_socket;
    EXPECT_EQ(c.b.SameDesktopAs(c.a), c.same);
  }
}

// A process folder as /proc shows one.
void FakeProcess(const fs::path& proc, const std::string& pid, const std::string& exe,
                 const std::string& cmdline, const std::string& environ) {
  const fs::path folder = proc / pid;
  fs::create_directories(folder);
  if (!exe.empty()) fs::create_symlink(exe, folder / "exe");
  testing::WriteRawFile(folder / "comm", fs::path(exe).filename().string() + "\n");
  testing::WriteRawFile(folder / "cmdline", cmdline);
  testing::WriteRawFile(folder / "environ", environ);
}

TEST(RunningSuiteProgramsTest, FindsThisUsersRunnersAndReaders) {
  using namespace std::string_literals;
  TempFolder temp;
  const fs::path proc = temp.path() / "proc";
  FakeProcess(proc, "101", "/opt/v/velmor_prog", "velmor_prog\0x.cr\0"s,
              "DISPLAY=:5\0XDG_RUNTIME_DIR=/run/user/7\0"s);
  FakeProcess(proc, "102", "/usr/bin/tamrix (deleted)", "tamrix\0hidden\0"s, "");
  FakeProcess(proc, "103", "/usr/bin/velmor_prog", "velmor_prog\0--simulate\0x.cr\0"s, "A=1\0"s);
  FakeProcess(proc, "104", "/usr/bin/velmor_prog", "velmor_prog\0--stop\0"s, "A=1\0"s);
  FakeProcess(proc, "105", "/bin/bash", "bash\0"s, "A=1\0"s);
  FakeProcess(proc, std::to_string(::getpid()), "/usr/bin/tamrix", "tamrix\0"s, "A=1\0"s);
  FakeProcess(proc, "self", "/usr/bin/tamrix", "tamrix\0"s, "A=1\0"s);
  if (testing::RunningAsRoot()) {
    FakeProcess(proc, "106", "/usr/bin/tamrix", "tamrix\0"s, "A=1\0"s);
    ASSERT_EQ(::chown((proc / "106").c_str(), testing::kNobody, testing::kNobody), 0);
  }
  const std::vector<SuiteProcess> found = RunningSuitePrograms(proc, {"velmor_prog", "tamrix"});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].pid, 101);
  EXPECT_EQ(found[0].name, "velmor_prog");
  EXPECT_TRUE(found[0].place_known);
  EXPECT_EQ(found[0].place.x_display, ":5");
  EXPECT_EQ(found[0].place.stop_folder, fs::path("/run/user/7/velmor2"));
  EXPECT_EQ(found[1].pid, 102);
  EXPECT_EQ(found[1].name, "tamrix");
  EXPECT_FALSE(found[1].place_known);  // its environment could not be read
}

// The issue a desktop's key binding meets: the command runs without the runtime folder the
// programs were started with. A program of this desktop is then still called in the folder its
// own environment names, and one that takes no calls is named, never "nothing to stop".
TEST(StopCallTest, LooksWhereTheProgramsOfThisDesktopAreAndNamesTheUnreached) {
  TempFolder temp;
  const fs::path theirs = temp.path() / "their-runtime";
  fs::create_directories(theirs);
  StopSocket inbox(theirs / "velmor2");
  // This desktop: a display name no other test uses.
  const std::string display = ":velmor-test-" + std::to_string(::getpid());
  testing::ScopedEnv on_display("DISPLAY", display.c_str());
  testing::ScopedEnv no_wayland("WAYLAND_DISPLAY", nullptr);
  const std::string mine = (temp.path() / "my-runtime").string();
  testing::ScopedEnv my_runtime("XDG_RUNTIME_DIR", mine.c_str());

  // A reader of this desktop (a stand-in that takes no calls), started with their runtime folder.
  const fs::path reader = temp.path() / "tamrix";
  fs::copy_file("/bin/sleep", reader);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string runtime = "XDG_RUNTIME_DIR=" + theirs.string();
    const std::string on = "DISPLAY=" + display;
    char* const argv[] = {const_cast<char*>("tamrix"), const_cast<char*>("60"), nullptr};
    char* const envp[] = {const_cast<char*>(runtime.c_str()), const_cast<char*>(on.c_str()),
                          nullptr};
    ::execve(reader.c_str(), argv, envp);
    ::_exit(127);
  }
  // And a reader started with no environment at all: on no desktop, so not one to name.
  const pid_t nowhere = ::fork();
  ASSERT_GE(nowhere, 0);
  if (nowhere == 0) {
    char* const argv[] = {const_cast<char*>("tamrix"), const_cast<char*>("60"), nullptr};
    char* const envp[] = {nullptr};
    ::execve(reader.c_str(), argv, envp);
    ::_exit(127);
  }
  // Wait until each child is the reader (its exec done), a state that holds until it is killed.
  for (const pid_t pid : {child, nowhere}) {
    const fs::path exe = fs::path("/proc") / std::to_string(pid) / "exe";
    std::error_code unread;
    for (int i = 0; i < 500 && fs::read_symlink(exe, unread).filename() != "tamrix"; ++i)
      std::this_thread::sleep_for(milliseconds(10));
  }

  // Their runner's inbox is found through the reader's environment; the reader itself has none.
  int taken = 0;
  const StopOutcome outcome = SendWhileAnswering(
      inbox, StopAnswer::kScript, [] { return platform::SendStopCall(kBound); }, taken);
  for (const pid_t pid : {child, nowhere}) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(outcome.scripts, 1);
  EXPECT_EQ(outcome.unreached,
            std::vector<std::string>{"tamrix (PID " + std::to_string(child) + ")"});
  EXPECT_EQ(outcome.error, "");
}

// A program whose inbox cannot open says why, in the words the user reads.
TEST(StopCallTest, InboxThatCannotOpenSaysWhy) {
  TempFolder temp;
  const fs::path runtime = temp.path() / "runtime";
  fs::create_directories(runtime / "velmor2");
  ::chmod((runtime / "velmor2").c_str(), 0755);  // others could enter it
  testing::ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
  const StopInboxOpening refused = OpenStopInbox();
  EXPECT_EQ(refused.inbox, nullptr);
  EXPECT_EQ(refused.failure, "Stopp-Aufrufe (--stop) erreichen dieses Programm nicht: " +
                                 (runtime / "velmor2").string() +
                                 " is not a folder of this user alone");

  const fs::path deep = temp.path() / std::string(200, 'd');
  fs::create_directories(deep);
  testing::ScopedEnv long_env("XDG_RUNTIME_DIR", deep.c_str());
  const StopInboxOpening opened = OpenStopInbox();
  EXPECT_NE(opened.inbox, nullptr);
  EXPECT_EQ(opened.failure, "");
}

}  // namespace
}  // namespace velmor::platform::posix
