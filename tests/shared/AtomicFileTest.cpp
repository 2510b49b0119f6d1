#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared/AtomicFile.h"
#include "tests/shared/TempFolder.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::ReadRawFile;
using testing::TempFolder;

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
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

}  // namespace
}  // namespace velmor
