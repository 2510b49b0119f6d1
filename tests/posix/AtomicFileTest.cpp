#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "tests/shared/OtherUser.h"
#include "tests/shared/TempFolder.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::OpenTempFolder;
using testing::ReadRawFile;
using testing::RunAsOrdinaryUser;
using testing::RunningAsRoot;
using testing::TempFolder;
using testing::WriteRawFile;

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct stat StatOf(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info;
}

std::size_t EntryCount(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A folder for a file of the ordinary user (see OtherUser.h): mode is the folder's.
fs::path OrdinaryFolder(const OpenTempFolder& base, mode_t mode) {
  const fs::path folder = base.path() / "folder";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), mode);
  return folder;
}

// A file with the given bytes and mode, owned by the ordinary user.
void MakeOrdinaryFile(const fs::path& file, const std::string& bytes, mode_t mode) {
  WriteRawFile(file, bytes);
  ::chmod(file.c_str(), mode);
  if (RunningAsRoot()) {
    ASSERT_EQ(::chown(file.c_str(), testing::kNobody, testing::kNobody), 0);
  }
}

// A new file is as readable as one that a plain create would make (the umask decides), not
// private to its owner as a temporary file often is: others may read a picture or a setup.
TEST(AtomicFileTest, NewFileGetsTheModeOfAPlainCreate) {
  TempFolder folder;
  const mode_t previous = ::umask(022);
  for (const bool keep_mode : {false, true}) {
    const fs::path file = folder.path() / (keep_mode ? "kept" : "plain");
    EXPECT_EQ(ReplaceFile(file, "new", {.keep_mode = keep_mode}), 0);
    EXPECT_EQ(ModeOf(file), 0644u) << "keep_mode " << keep_mode;
    EXPECT_EQ(ReadRawFile(file), "new");
  }
  ::umask(previous);
}

// The new file shows nobody more than the old one did, not even while it is being filled: it is
// private until it takes the old file's mode.
TEST(AtomicFileTest, NewFileIsPrivateUntilItTakesTheOldMode) {
  TempFolder folder;
  const mode_t previous = ::umask(022);
  for (const mode_t old_mode : {0600u, 0640u, 0644u}) {
    const fs::path file = folder.path() / "file";
    WriteRawFile(file, "old");
    ::chmod(file.c_str(), old_mode);
    mode_t while_filled = 0;
    const ReplaceOptions options{.keep_mode = true, .filled = [&](const fs::path& temporary) {
                                   while_filled = ModeOf(temporary);
                                   EXPECT_EQ(ReadRawFile(temporary), "new");
                                 }};
    EXPECT_EQ(ReplaceFile(file, "new", options), 0);
    EXPECT_EQ(while_filled, 0600u) << "old mode " << std::oct << old_mode;
    EXPECT_EQ(ModeOf(file), old_mode);
    EXPECT_EQ(ReadRawFile(file), "new");
  }
  ::umask(previous);
}

// What the user protected stays protected, whoever saves: a file without any write permission
// (which root could otherwise replace), a file this user may not write, a folder in its place.
TEST(SaveFileTest, RefusesAFileThatMayNotBeWritten) {
  OpenTempFolder base;
  const fs::path folder = OrdinaryFolder(base, 0777);
  const fs::path no_write_bit = folder / "no-write-bit";
  const fs::path not_ours = folder / "not-ours";  // the group may write, the owner may not
  MakeOrdinaryFile(no_write_bit, "old", 0444);
  MakeOrdinaryFile(not_ours, "old", 0460);
  fs::create_directory(folder / "a-folder");
  EXPECT_EQ(SaveFile(no_write_bit, "new"), EACCES);
  EXPECT_EQ(SaveFile(folder / "a-folder", "new"), EACCES);
  EXPECT_EQ(RunAsOrdinaryUser([&]() -> std::string {
              if (SaveFile(no_write_bit, "new") != EACCES) return "no write bit: saved";
              if (SaveFile(not_ours, "new") != EACCES) return "not writable: saved";
              return "";
            }),
            "");
  EXPECT_EQ(ReadRawFile(no_write_bit), "old");
  EXPECT_EQ(ReadRawFile(not_ours), "old");
  EXPECT_EQ(EntryCount(folder), 3u);
}

// The folder refuses a new file, the file itself may be written: it is written in place.
TEST(SaveFileTest, WritesInPlaceWhereTheFolderRefusesANewFile) {
  OpenTempFolder base;
  const fs::path folder = OrdinaryFolder(base, 0755);  // root's: closed to nobody
  const fs::path file = folder / "file";
  MakeOrdinaryFile(file, std::string(100, 'x'), 0644);
  if (!RunningAsRoot()) ::chmod(folder.c_str(), 0555);
  EXPECT_EQ(RunAsOrdinaryUser([&]() -> std::string {
              const int error_number = SaveFile(file, "new", /*sync=*/true);
              return error_number ? "save failed: " + std::to_string(error_number) : "";
            }),
            "");
  EXPECT_EQ(ReadRawFile(file), "new");
  EXPECT_EQ(ModeOf(file), 0644u);
  EXPECT_EQ(EntryCount(folder), 1u);
}

// Where the folder allows it the file is replaced by a new one, which keeps the old file's
// owner and mode: a save by root leaves the user's file the user's.
TEST(SaveFileTest, ReplacesTheFileKeepingOwnerAndMode) {
  OpenTempFolder base;
  const fs::path folder = OrdinaryFolder(base, 0777);
  const fs::path file = folder / "file";
  MakeOrdinaryFile(file, "old", 0640);
  const struct stat before = StatOf(file);
  EXPECT_EQ(SaveFile(file, "new"), 0);
  const struct stat after = StatOf(file);
  EXPECT_EQ(ReadRawFile(file), "new");
  EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(EntryCount(folder), 1u);
}

// Another user may write the file but could not give a new one its owner: the file is written
// in place instead of being taken over.
TEST(SaveFileTest, SaveByAnotherUserDoesNotTakeTheFileOver) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs a second user";
  OpenTempFolder base;
  const fs::path folder = OrdinaryFolder(base, 0777);
  const fs::path file = folder / "roots";
  WriteRawFile(file, "old");
  ::chmod(file.c_str(), 0666);
  EXPECT_EQ(RunAsOrdinaryUser([&] { return SaveFile(file, "new") ? "save failed" : ""; }), "");
  EXPECT_EQ(ReadRawFile(file), "new");
  EXPECT_EQ(StatOf(file).st_uid, 0u);
  EXPECT_EQ(ModeOf(file), 0666u);
  EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(SaveFileTest, FollowsALinkAndMakesAMissingFile) {
  TempFolder folder;
  WriteRawFile(folder.path() / "real", "old");
  fs::create_symlink("real", folder.path() / "link");
  EXPECT_EQ(SaveFile(folder.path() / "link", "new"), 0);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link"));
  EXPECT_EQ(ReadRawFile(folder.path() / "real"), "new");
  EXPECT_EQ(SaveFile(folder.path() / "fresh", "made"), 0);
  EXPECT_EQ(ReadRawFile(folder.path() / "fresh"), "made");
  EXPECT_EQ(SaveFile(folder.path() / "missing" / "file", "x"), ENOENT);
}

}  // namespace
}  // namespace velmor
