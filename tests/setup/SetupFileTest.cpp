/*
 * Checks saving and loading of the coordinate file against real files in a scratch folder that
 * each test gets afresh. The fixture holds the folder and the path under test, and a test points
 * its helpers elsewhere by assigning the path member. Round trips compare a whole table, while
 * failure tests turn the thrown error into a string and then look at the old contents and the
 * number of folder entries. Several tests change process-wide or file-system permissions, so the
 * order of changing, saving and restoring matters.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/SuiteError.h"
#include "setup/SetupFile.h"
#include "tests/shared/OtherUser.h"

namespace velmor::setup {
namespace {

namespace fs = std::filesystem;

class SetupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* scratch = std::getenv("VELMOR_TEST_TMP");
    // The process id and test name keep parallel runs apart. The temporary path lives until the
    // end of this full expression, so the c_str() pointer is still valid when it is copied.
    folder_ = fs::path(scratch ? scratch : fs::temp_directory_path().c_str()) /
              ("setupfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, so that folder entry
    // counts start from zero.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / kSetupFileName;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next call reads or replaces it.
  void WriteText(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string ReadText() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Returns an empty string when the save succeeds. Another exception type is not caught here and
  // fails the test.
  std::string SaveError(const FieldTable& table) {
    try {
      SaveSetupFile(file_, table);
    } catch (const SuiteError& e) {
      return e.what();
    }
    return "";
  }

  // Gives each field its own x and y, so swapped or shifted lines show up: field 0 is (7, 65535)
  // and field 47 is (47007, 65488).
  static FieldTable Sample() {
    FieldTable table{};
    for (int n = 0; n < kFieldCount; ++n) {
      table[n] = {static_cast<std::uint16_t>(n * 1000 + 7), static_cast<std::uint16_t>(65535 - n)};
    }
    return table;
  }
  static std::string Lines(int count, const std::string& value, const std::string& end) {
    std::string text;
    for (int i = 0; i < count; ++i) text += value + end;
    return text;
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(SetupFileTest, SaveWritesNinetySixCrLfLinesXThenY) {
  FieldTable table{};
  table[0] = {1, 2};
  table[46] = {-1920, -1080};  // a monitor left of and above the primary one
  table[47] = {65535, 0};
  SaveSetupFile(file_, table);
  std::vector<std::string> lines;
  std::string text = ReadText();
  // Cuts off one line per round at CR LF. A line ending in LF alone would stay in the text and
  // fail the check for an empty rest.
  for (std::size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2)) {
    lines.push_back(text.substr(0, end));
  }
  EXPECT_EQ(text, "");  // nothing after the last line end
  ASSERT_EQ(lines.size(), 96u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[46], "-1920");
  EXPECT_EQ(lines[47], "65535");
  EXPECT_EQ(lines[48], "2");
  EXPECT_EQ(lines[94], "-1080");
  EXPECT_EQ(lines[95], "0");
  EXPECT_EQ(LoadSetupFile(file_), table);
}

TEST_F(SetupFileTest, SaveOverwritesAndLeavesNoTemporaryFile) {
  WriteText(Lines(300, "123", "\r\n"));
  SaveSetupFile(file_, Sample());
  EXPECT_EQ(LoadSetupFile(file_), Sample());
  // A leftover temporary file would make this 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

struct LoadCase {
  const char* what;
  std::string text;
  FieldPoint first;  // field 0
  FieldPoint last;   // field 47
};

TEST_F(SetupFileTest, LoadFollowsTheConversionRuleLineByLine) {
  // The first 48 lines fill x and the next 48 fill y, with absent lines read as 0. With 95 lines
  // of 5 and a final 6, only the y of field 47 becomes 6.
  const LoadCase cases[] = {
      {"CR LF", Lines(48, "10", "\r\n") + Lines(48, "20", "\r\n"), {10, 20}, {10, 20}},
      {"LF only", Lines(48, "10", "\n") + Lines(48, "20", "\n"), {10, 20}, {10, 20}},
      {"48 lines: y all 0", Lines(48, "10", "\r\n"), {10, 0}, {10, 0}},
      {"empty file", "", {0, 0}, {0, 0}},
      {"no line end at the end", Lines(95, "5", "\r\n") + "6", {5, 5}, {5, 6}},
      {"lines after the 96th ignored",
       Lines(96, "5", "\r\n") + Lines(10, "9", "\r\n"),
       {5, 5},
       {5, 5}},
      {"blank after the digits", Lines(96, "1030 ", "\r\n"), {1030, 1030}, {1030, 1030}},
      {"beyond 16 bits", Lines(96, "70000", "\r\n"), {70000, 70000}, {70000, 70000}},
      {"negative", Lines(96, "-1", "\r\n"), {-1, -1}, {-1, -1}},
      {"junk", Lines(96, "abc", "\r\n"), {0, 0}, {0, 0}},
      {"hexadecimal", Lines(96, "$10", "\r\n"), {16, 16}, {16, 16}},
  };
  for (const LoadCase& c : cases) {
    WriteText(c.text);
    const FieldTable table = LoadSetupFile(file_);
    EXPECT_EQ(table[0], c.first) << c.what;
    EXPECT_EQ(table[47], c.last) << c.what;
  }
}

TEST_F(SetupFileTest, LoadThatCannotOpenSaysTheFileIsMissing) {
  // A missing path and a path that is a folder must give the same message.
  for (const fs::path& path : {file_, folder_}) {
    try {
      LoadSetupFile(path);
      ADD_FAILURE() << path;
    } catch (const SuiteError& e) {
      EXPECT_STREQ(e.what(), "Datei nicht vorhanden.");
    }
  }
}

// A save cut short (here by a file size limit, as by a full disk) keeps the previous setup.
TEST_F(SetupFileTest, SaveFailingHalfWayKeepsTheOldFile) {
  const std::string old = Lines(96, "4", "\r\n");
  WriteText(old);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. Ignored, the write beyond the limit returns an
  // error that the save can report.
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. The sample needs 659
  // bytes, so the write breaks off after 100.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is restored, because test output sent to a
  // file would fall under the limit too.
  const std::string error = SaveError(Sample());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  EXPECT_EQ(error, "Disk full");
  EXPECT_EQ(ReadText(), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SetupFileTest, SaveFailuresReportTheRunTimeText) {
  fs::create_directory(file_);  // a folder where the file should be
  EXPECT_EQ(SaveError(Sample()), "File access denied");
  fs::remove(file_);
  file_ = folder_ / "missing" / kSetupFileName;
  EXPECT_EQ(SaveError(Sample()), "Path not found");
}

TEST_F(SetupFileTest, SaveThroughALinkReplacesTheLinkedFile) {
  const fs::path real = folder_ / "real.inf";
  { std::ofstream(real) << "old"; }
  // The save has to follow the link: the link stays a link and its target gets the new table.
  fs::create_symlink(real, file_);
  SaveSetupFile(file_, Sample());
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(LoadSetupFile(real), Sample());
}

// Whoever runs the tool, root included: a file nobody may write keeps its setup.
TEST_F(SetupFileTest, FileWithoutWritePermissionRefusesTheSaveForAnyUser) {
  const std::string old = Lines(96, "4", "\r\n");
  WriteText(old);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(SaveError(Sample()), "File access denied");
  EXPECT_EQ(ReadText(), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A folder the user may not write, holding a setup file the user may: the save writes the file
// in place, as a plain write would. Run as an ordinary user, since root may write anywhere.
TEST_F(SetupFileTest, SaveInAFolderThatRefusesNewFilesWritesInPlace) {
  testing::OpenTempFolder base;
  const fs::path closed = base.path() / "closed";
  fs::create_directory(closed);
  file_ = closed / kSetupFileName;
  WriteText(Lines(96, "4", "\r\n"));
  // Root hands over the file but keeps the folder. An ordinary user takes the write permission
  // from their own folder instead.
  if (testing::RunningAsRoot()) {
    ASSERT_EQ(::chown(file_.c_str(), testing::kNobody, testing::kNobody), 0);
  } else {
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_EQ(testing::RunAsOrdinaryUser([&] { return SaveError(Sample()); }), "");
  // Without write permission on the folder, its entry could not be deleted during cleanup.
  fs::permissions(closed, fs::perms::owner_all);
  EXPECT_EQ(LoadSetupFile(file_), Sample());
  EXPECT_EQ(std::distance(fs::directory_iterator(closed), fs::directory_iterator()), 1);
}

// Root may write anywhere, so the refusal is checked as an ordinary user, in a folder that
// user may write to: the refusal must come from the file, not from the folder.
TEST_F(SetupFileTest, ReadOnlyFileRefusesTheSave) {
  fs::remove_all(folder_);
  folder_ = fs::temp_directory_path() / ("setupfile-readonly-" + std::to_string(::getpid()));
  fs::create_directories(folder_);
  // Set explicitly because the umask may have removed write permission for others at creation.
  fs::permissions(folder_, fs::perms::all);
  file_ = folder_ / kSetupFileName;
  const std::string old = Lines(96, "4", "\r\n");
  WriteText(old);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. Exit code 2
    // means the change of user failed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const fs::path writable = file_;
    file_ = folder_ / "other.inf";
    // Proves that this user can save in the folder, so the refusal that follows comes from the
    // file's mode. The child changes only its own copy of file_, and _exit skips the test runner's
    // cleanup in the child.
    if (SaveError(Sample()) != "") ::_exit(3);
    file_ = writable;
    ::_exit(SaveError(Sample()) == "File access denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadText(), old);
}

}  // namespace
}  // namespace velmor::setup
