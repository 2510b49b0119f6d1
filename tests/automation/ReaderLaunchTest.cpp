/*
 * Checks how a reader program is found and run, with real files and real child processes. The
 * search test lays out small scripts in temporary folders and gives FindProgram its path list
 * directly. The run tests copy the probe in as "tamrix", steer it through environment variables,
 * and compare RunReader's result with what the probe logged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ProgramSearch.h"
#include "runner/ReaderLaunch.h"
#include "tests/shared/ScopedEnv.h"
#include "tests/shared/TempFolder.h"

namespace velmor::runner {
namespace {

namespace fs = std::filesystem;
using platform::FindProgram;
using testing::ReadRawFile;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteRawFile;

// Changes the current folder of the whole process for one scope. Declare it after the TempFolder
// it points into, so that the process has left the folder before the TempFolder is destroyed.
class ScopedCurrentFolder {
 public:
  // The old folder is read in the initializer list, before the body changes it.
  explicit ScopedCurrentFolder(const fs::path& folder) : saved_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedCurrentFolder() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

// copy_file carries the permission bits over, so the copy can be executed under its new name.
void PlaceProbe(const fs::path& where) {
  fs::create_directories(where.parent_path());
  fs::copy_file(VELMOR_PROBE_PATH, where, fs::copy_options::overwrite_existing);
}

void PlaceFile(const fs::path& where, fs::perms perms) {
  fs::create_directories(where.parent_path());
  WriteRawFile(where, "#!/bin/sh\n");
  fs::permissions(where, perms);
}

// A line end at the very end of the text adds no empty entry, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FindProgram, OwnFolderThenAbsolutePathEntriesNeverTheCurrentFolder) {
  TempFolder temp;
  const fs::path own = temp.path() / "own", p1 = temp.path() / "p1", p2 = temp.path() / "p2",
                 cwd = temp.path() / "cwd";
  const auto exec = fs::perms::owner_all;
  const auto plain = fs::perms::owner_read | fs::perms::owner_write;
  PlaceFile(own / "both", exec);
  PlaceFile(p1 / "both", exec);
  PlaceFile(p1 / "pathonly", exec);
  PlaceFile(p2 / "later", exec);
  PlaceFile(own / "noexec", plain);
  PlaceFile(p1 / "noexec", exec);
  fs::create_directories(own / "folder");
  PlaceFile(p2 / "folder", exec);
  PlaceFile(cwd / "cwdonly", exec);
  PlaceFile(cwd / "rel" / "relonly", exec);
  ScopedCurrentFolder in_cwd(cwd);
  // Empty entries and "." and "rel" all name the current folder or one below it.
  const std::string path = ":rel:" + p1.string() + "::.:" + p2.string() + "/:";

  // An own file without the execute bit ("noexec") or a directory ("folder") does not end the
  // search; the path entries are tried next. A name with a slash counts only when absolute, and
  // then needs no own folder.
  struct Case {
    std::string name;
    std::string own_folder;
    std::optional<fs::path> found;
  };
  const Case cases[] = {
      {"both", own, own / "both"},        {"both", "", p1 / "both"},
      {"both", "relative", p1 / "both"},  {"pathonly", own, p1 / "pathonly"},
      {"later", own, p2 / "later"},       {"noexec", own, p1 / "noexec"},
      {"folder", own, p2 / "folder"},     {"cwdonly", own, std::nullopt},
      {"relonly", own, std::nullopt},     {"./cwdonly", own, std::nullopt},
      {"rel/relonly", own, std::nullopt}, {(p1 / "pathonly").string(), "", p1 / "pathonly"},
      {"missing", own, std::nullopt},     {"", own, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> found = FindProgram(c.name, c.own_folder, path);
    ASSERT_EQ(found.has_value(), c.found.has_value()) << c.name << " own=" << c.own_folder;
    // The assertion above ends the test on a mismatch, so c.found holds a value here. The p2 entry
    // ends in a slash, hence the normalised comparison.
    if (found) {
      EXPECT_EQ(fs::path(*found).lexically_normal(), c.found->lexically_normal()) << c.name;
    }
  }
}

// The members build on each other in declaration order: own_ and log_ need temp_, and log_env_
// needs log_. All exist before the constructor body copies the probe.
class RunReaderTest : public ::testing::Test {
 protected:
  RunReaderTest() { PlaceProbe(own_ / "tamrix"); }

  std::vector<std::string> LoggedArguments() {
    std::vector<std::string> lines = Lines(ReadRawFile(log_));
    if (!lines.empty()) lines.erase(lines.begin());  // pid=
    return lines;
  }

  TempFolder temp_;
  fs::path own_ = temp_.path() / "own";
  fs::path log_ = temp_.path() / "probe.log";
  ScopedEnv log_env_{"VELMOR_PROBE_LOG", log_.c_str()};
  std::unique_ptr<platform::Processes> processes_ = platform::OpenSystemProcesses();
};

TEST_F(RunReaderTest, GivesExitCodeAndPassesHiddenSwitch) {
  struct Case {
    std::string command_line;
    std::uint16_t show_mode;
    const char* exit_env;
    std::int32_t result;
    std::vector<std::string> arguments;
  };
  // Show mode 0 puts "hidden" ahead of the other arguments. In the last case "tamrix" and 505
  // blanks make 511 characters, so "a" is the 512th and "b" is cut off.
  const Case cases[] = {
      {"tamrix", 0, nullptr, 0, {"hidden"}},
      {"tamrix", 0, "7", 7, {"hidden"}},
      {"tamrix", 1, "255", 255, {}},
      {"  tamrix  one two", 5, nullptr, 0, {"one", "two"}},
      {"tamrix one", 0, nullptr, 0, {"hidden", "one"}},
      {"\"" + (own_ / "tamrix").string() + "\" x", 1, nullptr, 0, {"x"}},
      // Only 512 characters are taken.
      {"tamrix" + std::string(505, ' ') + "ab", 1, nullptr, 0, {"a"}},
  };
  // Leaves the own folder as the only place where the bare name can be found.
  ScopedEnv path("PATH", "/nonexistent");
  for (const Case& c : cases) {
    // The probe appends to its log, so lines of the previous case would otherwise be compared too.
    fs::remove(log_);
    ScopedEnv exit_env("VELMOR_PROBE_EXIT", c.exit_env);
    EXPECT_EQ(RunReader(*processes_, c.command_line, c.show_mode, own_, nullptr), c.result)
        << c.command_line;
    EXPECT_EQ(LoggedArguments(), c.arguments) << c.command_line;
  }
}

TEST_F(RunReaderTest, FoundOnPathWhenNotBesideTheRunner) {
  ScopedEnv path("PATH", own_.c_str());
  ScopedEnv exit_env("VELMOR_PROBE_EXIT", "4");
  EXPECT_EQ(RunReader(*processes_, "tamrix", 0, (temp_.path() / "elsewhere").string(), nullptr), 4);
}

TEST_F(RunReaderTest, MissingProgramGivesMinusOneWithoutWaiting) {
  ScopedEnv path("PATH", own_.c_str());
  int waits = 0;
  EXPECT_EQ(RunReader(*processes_, "nosuchreader", 0, own_, [&] { ++waits; }), -1);
  EXPECT_EQ(RunReader(*processes_, "", 0, own_, [&] { ++waits; }), -1);
  EXPECT_EQ(waits, 0);
}

TEST_F(RunReaderTest, ProgramInTheCurrentFolderOnlyIsNotStarted) {
  const fs::path cwd = temp_.path() / "cwd";
  PlaceProbe(cwd / "planted");
  ScopedCurrentFolder in_cwd(cwd);
  // Each entry here names the current folder, where the probe lies ready to run.
  ScopedEnv path("PATH", ":.:");
  EXPECT_EQ(RunReader(*processes_, "planted", 0, own_, nullptr), -1);
  // The probe writes its log as it starts, so a missing log shows that it never ran.
  EXPECT_FALSE(fs::exists(log_)) << "the planted program ran";
}

TEST_F(RunReaderTest, ReaderThatNeverEndsIsEndedPastTheBound) {
  // The probe only looks whether the variable is set; it then sleeps for up to 60 seconds, far
  // past the 300 ms bound.
  ScopedEnv sleep("VELMOR_PROBE_SLEEP", "1");
  int waits = 0;
  EXPECT_EQ(RunReader(
                *processes_, "tamrix", 0, own_, [&] { ++waits; }, std::chrono::milliseconds(300)),
            -1);
  EXPECT_GT(waits, 0) << "the window must be able to repaint during the wait";
  // The probe logs before it sleeps, so its pid is there although it was ended early. substr(4)
  // skips "pid=".
  const std::string first_line = Lines(ReadRawFile(log_)).at(0);
  const pid_t pid = std::stoi(first_line.substr(4));
  // Signal 0 delivers nothing and only asks whether the process exists. An ended child that was
  // not yet waited for still exists, so this also checks that it was reaped.
  EXPECT_NE(::kill(pid, 0), 0) << "the reader still runs";
}

}  // namespace
}  // namespace velmor::runner
