#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/SuiteError.h"
#include "platform/posix/FolderSettingsStore.h"
#include "platform/posix/RenameDurability.h"
#include "tests/shared/OtherUser.h"
#include "tests/shared/ScopedEnv.h"
#include "tests/shared/TempFolder.h"

namespace velmor {
namespace {

using testing::ReadRawFile;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteRawFile;

// The text of the SuiteError that f throws, or nullopt when it throws none.
template <typename F>
std::optional<std::string> ErrorText(F&& f) {
  try {
    f();
  } catch (const SuiteError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

class FolderSettingsStoreTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  std::filesystem::path folder_ = temp_.path() / "config" / "velmor2";
  FolderSettingsStore store_{folder_};
};

TEST_F(FolderSettingsStoreTest, AbsentValueReadsEmptyAndMakesPrivateFolder) {
  ASSERT_FALSE(std::filesystem::exists(folder_));
  EXPECT_EQ(store_.ReadSetting("erg"), "");
  struct stat info {};
  ASSERT_EQ(::stat(folder_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "erg"));
}

TEST_F(FolderSettingsStoreTest, WriteMakesFolderAndStoresExactBytes) {
  const std::string texts[] = {"", "1", "255", "a b\tc", "two\nlines", std::string(65536, 'z')};
  for (const std::string& text : texts) {
    store_.WriteSetting("x12", text);
    EXPECT_EQ(ReadRawFile(folder_ / "x12"), text) << "no line end may be added";
    EXPECT_EQ(store_.ReadSetting("x12"), text);
  }
  struct stat info {};
  ASSERT_EQ(::stat(folder_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Only the value itself is left in the folder, no temporary file.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 1);
}

// A write of the text a value already shows still leaves exactly its bytes: a line end or a tail
// after a zero byte from a shell goes.
TEST_F(FolderSettingsStoreTest, WriteLeavesExactBytesWhateverTheFileHeld) {
  store_.ReadSetting("kill");  // makes the folder
  const std::string olds[] = {"1", "1\n", "1\r\n", std::string("1\0x", 3), "11"};
  for (const std::string& old : olds) {
    WriteRawFile(folder_ / "kill", old);
    store_.WriteSetting("kill", "1");
    EXPECT_EQ(ReadRawFile(folder_ / "kill"), "1") << ::testing::PrintToString(old);
  }
}

TEST_F(FolderSettingsStoreTest, FileBytesGiveTextAndFlag) {
  struct Case {
    std::string bytes;
    std::string text;
    bool flag;
  };
  const Case cases[] = {
      {"1", "1", true},
      {"1\n", "1", true},  // echo 1 > kill
      {"1\r\n", "1", true},
      {std::string("1\0garbage", 9), "1", true},
      {std::string("1\0", 2), "1", true},
      {"1\n\n", "1\n", false},  // only one line end is dropped
      {"1\r", "1\r", false},
      {"\n", "", false},
      {"", "", false},
      {"0", "0", false},
      {" 1", " 1", false},
      {"1 ", "1 ", false},
      {"01", "01", false},
      {"11", "11", false},
      {"+1", "+1", false},
      {"yes", "yes", false},
      {std::string("\0"
                   "1",
                   2),
       "", false},
  };
  store_.ReadSetting("kill");  // makes the folder
  for (const Case& c : cases) {
    WriteRawFile(folder_ / "kill", c.bytes);
    std::string text = store_.ReadSetting("kill");
    EXPECT_EQ(text, c.text) << "bytes: " << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(IsFlagSet(text), c.flag) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(FolderSettingsStoreTest, NamesOutsideTheCatalogueFormAreRefused) {
  const std::string names[] = {"",
                               "X0",
                               "Kill",
                               "../x0",
                               "..",
                               ".",
                               "a/b",
                               "/tmp",
                               "x 0",
                               "x0\n",
                               "x-0",
                               "x.0",
                               "\xc3\xa4",
                               std::string("x\0y", 3),
                               std::string(65, 'a')};
  store_.WriteSetting("x0", "inside");
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    // what() ends at a zero byte in the name, so compare that far.
    auto shown = [](const std::string& text) { return std::string(text.c_str()); };
    EXPECT_EQ(ErrorText([&] { store_.WriteSetting(name, "planted"); }),
              shown("Failed to set data for '" + name + "'"));
    EXPECT_EQ(ErrorText([&] { store_.ReadSetting(name); }),
              shown("Invalid data type for '" + name + "'"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "x0"));
  EXPECT_EQ(store_.ReadSetting("x0"), "inside");
  EXPECT_EQ(store_.ReadSetting(std::string(64, 'a')), "") << "64 characters are allowed";
}

TEST_F(FolderSettingsStoreTest, ValueThatIsNoPlainFileGivesReadError) {
  store_.ReadSetting("ss1");
  std::filesystem::create_directory(folder_ / "dir");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  WriteRawFile(folder_ / "huge", std::string(FolderSettingsStore::kMaxValueBytes + 1, '7'));
  WriteRawFile(folder_ / "limit", std::string(FolderSettingsStore::kMaxValueBytes, '7'));
  std::filesystem::create_symlink("/dev/zero", folder_ / "device");

  for (const char* name : {"dir", "fifo", "huge", "device"})
    EXPECT_EQ(ErrorText([&] { store_.ReadSetting(name); }),
              std::string("Invalid data type for '") + name + "'");
  EXPECT_EQ(store_.ReadSetting("limit").size(), FolderSettingsStore::kMaxValueBytes);

  // A write does not push the folder aside either.
  WriteRawFile(folder_ / "dir" / "inside", "kept");
  EXPECT_EQ(ErrorText([&] { store_.WriteSetting("dir", "1"); }), "Failed to set data for 'dir'");
  EXPECT_EQ(ReadRawFile(folder_ / "dir" / "inside"), "kept");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 5) << "a temporary file was left behind";
}

TEST_F(FolderSettingsStoreTest, UnreadableValueGivesReadErrorNotEmptyText) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  store_.WriteSetting("x3", "120");
  ASSERT_EQ(::chmod((folder_ / "x3").c_str(), 0), 0);
  EXPECT_EQ(ErrorText([&] { store_.ReadSetting("x3"); }), "Invalid data type for 'x3'");
  // A write replaces the file, so the value becomes usable again.
  store_.WriteSetting("x3", "121");
  EXPECT_EQ(store_.ReadSetting("x3"), "121");
}

TEST_F(FolderSettingsStoreTest, OversizedWriteIsRefusedAndKeepsOldText) {
  store_.WriteSetting("erg", "17");
  EXPECT_EQ(ErrorText([&] {
              store_.WriteSetting("erg", std::string(FolderSettingsStore::kMaxValueBytes + 1, 'x'));
            }),
            "Failed to set data for 'erg'");
  EXPECT_EQ(store_.ReadSetting("erg"), "17");
}

// Flags of the extents of `file` that say its bytes are not on the disk yet; nullopt where the file
// system does not tell.
std::optional<std::uint32_t> PendingExtentFlags(const std::filesystem::path& file) {
  constexpr std::uint32_t kPending =
      FIEMAP_EXTENT_UNKNOWN | FIEMAP_EXTENT_DELALLOC | FIEMAP_EXTENT_UNWRITTEN;
  constexpr std::uint32_t kExtents = 32;
  // The request is a fiemap header followed by room for its extents.
  std::vector<std::uint64_t> buffer((sizeof(fiemap) + kExtents * sizeof(fiemap_extent)) / 8 + 1);
  auto* map = reinterpret_cast<fiemap*>(buffer.data());
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = kExtents;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const bool told = fd >= 0 && ::ioctl(fd, FS_IOC_FIEMAP, map) == 0;
  if (fd >= 0) ::close(fd);
  if (!told || map->fm_mapped_extents == 0) return std::nullopt;
  std::uint32_t pending = 0;
  for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i)
    pending |= map->fm_extents[i].fe_flags & kPending;
  return pending;
}

// After a power cut a value reads as its old or its new text. The write returns once the value's
// name is on its new bytes, so those bytes must be on the disk by then: bytes still waiting in
// memory (delayed or unwritten extents) come back empty or as zeros when the rename made it to
// the journal before them.
TEST_F(FolderSettingsStoreTest, WrittenValueIsOnTheDiskWhenTheWriteReturns) {
  FolderSettingsStore flushing(folder_, /*always_flush=*/true);
  for (const std::string& text : {std::string("1234"), std::string(4096, '7'),
                                  std::string(FolderSettingsStore::kMaxValueBytes, '8')}) {
    flushing.WriteSetting("x5", "old");
    flushing.WriteSetting("x5", text);
    const auto pending = PendingExtentFlags(folder_ / "x5");
    if (!pending) GTEST_SKIP() << "the file system does not tell where a file's bytes are";
    EXPECT_EQ(*pending, 0u) << text.size() << " bytes";
  }
}

// Where the file system writes a replacing file's data before the rename commits, the store
// leaves the flush to it; everywhere else it flushes itself.
TEST(RenameDurabilityTest, OnlyExt4WithItsReplaceByRenameOrderingSkipsTheFlush) {
  struct Case {
    const char* line;
    bool orders;
  };
  const Case cases[] = {
      {"29 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard", true},
      {"29 1 254:1 / / rw,relatime - ext4 /dev/vda rw,data=ordered", true},
      {"29 1 254:1 / / rw,relatime - ext4 /dev/vda rw,noauto_da_alloc", false},
      {"29 1 254:1 / / rw,relatime - ext4 /dev/vda rw,data=writeback", false},
      {"29 1 254:1 / / rw shared:1 master:2 - xfs /dev/vda rw,attr2", false},
      {"30 29 0:25 / /tmp rw - tmpfs tmpfs rw,size=100k", false},
      {"30 29 0:25 / /mnt rw - ext3 /dev/sdb rw", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<MountFacts> mount = ParseMountInfoLine(c.line);
    ASSERT_TRUE(mount);
    EXPECT_EQ(RenameOrdersData(*mount), c.orders);
  }
  const std::optional<MountFacts> mount =
      ParseMountInfoLine("36 35 98:7 /mnt1 /mnt2 rw,noatime master:1 - ext4 /dev/root rw");
  ASSERT_TRUE(mount);
  EXPECT_EQ(mount->major, 98u);
  EXPECT_EQ(mount->minor, 7u);
  EXPECT_EQ(mount->type, "ext4");
  for (const char* bad : {"", "36 35 x:y / / rw - ext4 /dev/root rw", "36 35 98:7 / / rw"}) {
    EXPECT_FALSE(ParseMountInfoLine(bad)) << bad;
  }
}

// Pid of a process that has ended.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// A writer killed before its rename leaves its temporary file; the next write removes it, but
// never a file a live writer may still rename, nor anything that is not a temporary file. A
// writer of another PID space (its tag differs) is not judged by its process id, which means
// another process here: its file goes only once it is a day old.
TEST_F(FolderSettingsStoreTest, FirstWriteRemovesOnlyTheLeftoversOfEndedWriters) {
  store_.ReadSetting("x0");  // makes the folder
  const pid_t ended = EndedProcess();
  const std::string ended_text = std::to_string(ended);
  const std::string ours = store_.TemporaryFileName("x3", 1, 1).substr(4, 16);
  const std::string theirs = ours == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
  struct Case {
    std::string name;
    bool removed;
    bool day_old = false;  // written 25 hours ago
  };
  const Case cases[] = {
      {store_.TemporaryFileName("x3", ended, 17), true},
      {store_.TemporaryFileName("erg", ended, 0), true},
      {store_.TemporaryFileName("x3", ::getppid(), 17), false},  // may be about to rename it
      {store_.TemporaryFileName("x3", ::getpid(), 5), false},    // another store of this process
      {".x3." + theirs + "." + ended_text + ".17", false},       // another PID space's, live
      {".x4." + theirs + "." + ended_text + ".17", true, true},  // another PID space's, a day old
      {".x3." + ended_text + ".17", false},  // an older version's (no tag): by its age too
      {".x4." + ended_text + ".17", true, true},
      {".x3." + ours.substr(1) + "." + ended_text + ".1", false},  // a tag of 15 digits
      {".x3." + ended_text + ".17a", false},
      {".x3." + ended_text, false},
      {".X3." + ended_text + ".1", false},
      {".." + ended_text + ".1", false},
      {"." + ended_text + ".1", false},
      {".notes", false, true},
      {"x4", false, true},
  };
  for (const Case& c : cases) {
    WriteRawFile(folder_ / c.name, "left");
    if (c.day_old) {
      const auto day_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
      std::filesystem::last_write_time(folder_ / c.name, day_ago);
    }
  }
  store_.WriteSetting("x0", "12");
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(folder_ / c.name), !c.removed) << c.name;
  EXPECT_EQ(store_.ReadSetting("x0"), "12");
}

// The fault this guards against: a program in a PID namespace of its own (a container sharing
// the home folder) took a live write of this namespace for a killed writer's and removed it, as
// that writer's process id names no process there; the value written was lost.
TEST(StoreAcrossPidNamespaces, AWriteUnderWayElsewhereIsNotTakenForALeftover) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "unshare --pid needs root";
  if (std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "unshare --pid --fork --mount-proc is not allowed here";
  TempFolder temp;
  const std::filesystem::path folder = temp.path() / "velmor2";
  FolderSettingsStore store(folder);
  store.ReadSetting("x0");  // makes the folder
  // A write of this namespace under way: its temporary file, its writer (this process) alive.
  const std::string under_way = store.TemporaryFileName("erg", ::getpid(), 1);
  WriteRawFile(folder / under_way, "17");
  // A program in a PID namespace of its own writes to the same store.
  const std::string command =
      "unshare --pid --fork --mount-proc " VELMOR_STORE_WRITER " '" + folder.string() + "' x0 5";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(store.ReadSetting("x0"), "5");
  EXPECT_TRUE(std::filesystem::exists(folder / under_way)) << "a live write was removed";
}

TEST(FolderSettingsStoreFolder, FolderThatCannotBeMadeFailsWritesAndReadsEmpty) {
  TempFolder temp;
  WriteRawFile(temp.path() / "file", "not a folder");
  FolderSettingsStore store(temp.path() / "file" / "velmor2");
  EXPECT_EQ(ErrorText([&] { store.WriteSetting("ss2", "1"); }), "Failed to set data for 'ss2'");
  EXPECT_EQ(store.ReadSetting("ss2"), "");
}

TEST(FolderSettingsStoreFolder, UserFolderFollowsXdgConfigHome) {
  ScopedEnv home("HOME", "/home/someone");
  struct Case {
    const char* config;  // nullptr: unset
    const char* folder;
  };
  const Case cases[] = {
      {"/somewhere/config", "/somewhere/config/velmor2"},
      {"", "/home/someone/.config/velmor2"},
      {"relative/config", "/home/someone/.config/velmor2"},
      {nullptr, "/home/someone/.config/velmor2"},
  };
  for (const Case& c : cases) {
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(FolderSettingsStore::UserFolder(), c.folder) << (c.config ? c.config : "unset");
  }
}

TEST(FolderSettingsStoreFolder, UserStoreUsesTheUserFolder) {
  TempFolder temp;
  ScopedEnv config("XDG_CONFIG_HOME", temp.path().c_str());
  OpenUserSettingsStore()->WriteSetting("ss2", "1");
  EXPECT_EQ(ReadRawFile(temp.path() / "velmor2" / "ss2"), "1");
}

}  // namespace
}  // namespace velmor
