// Several processes share the store without locks: a reader must see a whole old or a whole new
// text, also while a writer is replacing it or has been killed in the middle of doing so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/posix/FolderSettingsStore.h"
#include "tests/shared/TempFolder.h"

namespace velmor {
namespace {

const std::string kLongA(60000, 'a');
const std::string kLongB(35000, 'b');

// Starts a process that writes kLongA and kLongB in turn to `name` until it is killed.
pid_t StartWriter(const std::filesystem::path& folder, const std::string& name) {
  pid_t pid = ::fork();
  if (pid == 0) {
    FolderSettingsStore store(folder);
    for (;;) {
      store.WriteSetting(name, kLongA);
      store.WriteSetting(name, kLongB);
    }
  }
  return pid;
}

void KillAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

TEST(StoreConcurrency, ReaderNeverSeesAMixWhileAnotherProcessWrites) {
  testing::TempFolder temp;
  FolderSettingsStore store(temp.path() / "velmor2");
  store.WriteSetting("erg", kLongA);
  pid_t writer = StartWriter(store.folder(), "erg");
  ASSERT_GT(writer, 0);

  int reads = 0, seen_a = 0, seen_b = 0, torn = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((reads < 5000 || seen_a < 100 || seen_b < 100) &&
         std::chrono::steady_clock::now() < give_up) {
    std::string text = store.ReadSetting("erg");
    ++reads;
    if (text == kLongA)
      ++seen_a;
    else if (text == kLongB)
      ++seen_b;
    else
      ++torn;
  }
  KillAndReap(writer);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(seen_a, 0);
  EXPECT_GT(seen_b, 0) << "the writer never got to run during the reads";
}

TEST(StoreConcurrency, WriterKilledMidWriteLeavesOldOrNewText) {
  testing::TempFolder temp;
  FolderSettingsStore store(temp.path() / "velmor2");
  store.WriteSetting("x7", kLongA);
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    pid_t writer = StartWriter(store.folder(), "x7");
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    KillAndReap(writer);
    std::string text = store.ReadSetting("x7");
    EXPECT_TRUE(text == kLongA || text == kLongB)
        << "round " << round << ": " << text.size() << " bytes";
  }
  // Leftover temporary files of killed writers never shadow a value.
  store.WriteSetting("x7", "5");
  EXPECT_EQ(store.ReadSetting("x7"), "5");
}

}  // namespace
}  // namespace velmor
