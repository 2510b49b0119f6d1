// One store used by three processes at full speed, and a writer killed over and over: a read
// must give a whole value that was written under that name, never a torn, a stale or a foreign
// one, and a killed writer's temporary file must never count as a value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/FolderSettingsStore.h"
#include "tests/shared/TempFolder.h"

namespace velmor {
namespace {

constexpr int kOperations = 20000;  // each write waits for its data to be on the way to the disk
const std::vector<std::string> kReaderNames = {"erg"};
const std::vector<std::string> kOtherNames = {"x0", "x1", "x2", "x3", "x4", "y0", "y1", "y2"};

// A value that tells by itself whose it is and whether it is whole: "name:writer:serial:" and a
// filler whose length and letter follow from the serial (0 to 300 bytes).
std::string ValueOf(const std::string& name, char writer, long serial) {
  std::string text = name + ':' + writer + ':' + std::to_string(serial) + ':';
  text.append(static_cast<std::size_t>(serial * 7919 % 301), static_cast<char>('a' + serial % 26));
  return text;
}

// The serial of a value of `name` by `writer`, or -1 when the text is not such a value, whole.
long SerialOf(const std::string& text, const std::string& name, char writer) {
  const std::string head = name + ':' + writer + ':';
  if (text.compare(0, head.size(), head) != 0) return -1;
  const std::size_t end = text.find(':', head.size());
  if (end == std::string::npos || end == head.size() || end - head.size() > 9) return -1;
  long serial = 0;
  for (std::size_t i = head.size(); i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    serial = serial * 10 + (text[i] - '0');
  }
  return text == ValueOf(name, writer, serial) ? serial : -1;
}

// Runs `work` in a child process that starts once the write end of the pipe `start` is closed;
// the child's exit code is 0 when `work` returned true.
template <typename Work>
pid_t StartProcess(const int (&start)[2], Work work) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::close(start[1]);
  char byte;
  while (::read(start[0], &byte, 1) < 0 && errno == EINTR) {
  }
  ::_exit(work() ? 0 : 1);
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writes serials 1, 2, ... to the names in turn.
bool WriteSerials(const std::filesystem::path& folder, const std::vector<std::string>& names,
                  char writer) {
  FolderSettingsStore store(folder);
  for (long op = 1; op <= kOperations; ++op) {
    const std::string& name = names[static_cast<std::size_t>(op) % names.size()];
    store.WriteSetting(name, ValueOf(name, writer, op));
  }
  return true;
}

// Reads every name in turn: each read is a whole value of that name's writer, and never older
// than one read before.
bool ReadSerials(const std::filesystem::path& folder) {
  FolderSettingsStore store(folder);
  std::map<std::string, long> last;
  for (int op = 0; op < kOperations; ++op) {
    const bool ours = op % 2 == 0;
    const std::vector<std::string>& names = ours ? kReaderNames : kOtherNames;
    const std::string& name = names[static_cast<std::size_t>(op / 2) % names.size()];
    const std::string text = store.ReadSetting(name);
    const long serial = SerialOf(text, name, ours ? 'A' : 'B');
    if (serial < 0 || serial < last[name]) {
      std::fprintf(stderr, "read %d of %s: %zu bytes \"%.60s\" after serial %ld\n", op,
                   name.c_str(), text.size(), text.c_str(), last[name]);
      return false;
    }
    last[name] = serial;
  }
  return true;
}

TEST(StoreUnderLoad, ThreeProcessesSeeOnlyWholeValuesOfTheirOwnNames) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp.path() / "velmor2";
  FolderSettingsStore store(folder);
  for (const std::string& name : kReaderNames) store.WriteSetting(name, ValueOf(name, 'A', 0));
  for (const std::string& name : kOtherNames) store.WriteSetting(name, ValueOf(name, 'B', 0));

  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  const pid_t writer = StartProcess(start, [&] { return WriteSerials(folder, kReaderNames, 'A'); });
  const pid_t other = StartProcess(start, [&] { return WriteSerials(folder, kOtherNames, 'B'); });
  const pid_t reader = StartProcess(start, [&] { return ReadSerials(folder); });
  const auto began = std::chrono::steady_clock::now();
  ::close(start[1]);  // all three go at once
  ::close(start[0]);
  EXPECT_EQ(ExitCodeOf(writer), 0);
  EXPECT_EQ(ExitCodeOf(other), 0);
  EXPECT_EQ(ExitCodeOf(reader), 0) << "the reader saw a torn, stale or foreign value";
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  RecordProperty("seconds", std::to_string(took.count()));

  // The last writes are there, and nothing but the values is.
  EXPECT_EQ(store.ReadSetting("erg"), ValueOf("erg", 'A', kOperations));
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_TRUE(IsValidSettingName(entry.path().filename().string())) << entry.path();
}

const std::string kLongA(60000, 'a');
const std::string kLongB(35000, 'b');

TEST(StoreUnderLoad, WriterKilledAtAnyPointLeavesAWholeValueAndNoOtherName) {
  testing::TempFolder temp;
  FolderSettingsStore store(temp.path() / "velmor2");
  store.WriteSetting("x7", kLongA);
  std::mt19937 random(2024);
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  ::close(start[1]);  // the writers start at once
  start[1] = -1;
  for (int round = 0; round < 200; ++round) {
    const pid_t writer = StartProcess(start, [&] {
      FolderSettingsStore own(store.folder());
      for (;;) {
        own.WriteSetting("x7", kLongB);
        own.WriteSetting("x7", kLongA);
      }
      return true;
    });
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    ::kill(writer, SIGKILL);
    ASSERT_EQ(ExitCodeOf(writer), 128 + SIGKILL);

    const std::string text = store.ReadSetting("x7");
    ASSERT_TRUE(text == kLongA || text == kLongB)
        << "round " << round << ": " << text.size() << " bytes";
    // A temporary file left behind has a name no value can have, so no read can reach it.
    for (const auto& entry : std::filesystem::directory_iterator(store.folder())) {
      const std::string name = entry.path().filename().string();
      ASSERT_TRUE(name == "x7" || !IsValidSettingName(name)) << name;
    }
  }
  ::close(start[0]);
}

}  // namespace
}  // namespace velmor
