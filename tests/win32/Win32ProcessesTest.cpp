#include <windows.h>
// after windows.h
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "platform/ProgramSearch.h"
#include "platform/Utf8Path.h"
#include "runner/ReaderLaunch.h"

namespace velmor::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

fs::path OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, length)).parent_path();
}

const fs::path& Probe() {
  static const fs::path probe = OwnFolder() / "velmor_win32_probe.exe";
  return probe;
}

// How many running processes the snapshot lists under an exact executable name.
int CountRunning(const std::wstring& exe_name) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
       more = ::Process32NextW(snapshot, &entry))
    if (_wcsicmp(fs::path(entry.szExeFile).filename().c_str(), exe_name.c_str()) == 0) ++count;
  ::CloseHandle(snapshot);
  return count;
}

// Copies of the probe under other names, in a folder of their own, removed at the end.
class ProbeCopies {
 public:
  ProbeCopies() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder_ = fs::path(temp) / ("velmor-probes-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_);
  }
  ~ProbeCopies() {
    for (HANDLE process : started_) {
      ::TerminateProcess(process, 9);
      ::WaitForSingleObject(process, 5000);
      ::CloseHandle(process);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  ProbeCopies(const ProbeCopies&) = delete;
  ProbeCopies& operator=(const ProbeCopies&) = delete;

  fs::path Copy(const std::string& name) { return CopyInto({}, name); }
  fs::path CopyInto(const fs::path& subfolder, const std::string& name) {
    fs::create_directories(folder_ / subfolder);
    const fs::path copy = folder_ / subfolder / name;
    fs::copy_file(Probe(), copy, fs::copy_options::overwrite_existing);
    return copy;
  }

  // Started without waiting; the handle stays with this object.
  HANDLE StartSleeping(const fs::path& program) {
    std::wstring line = L"\"" + program.wstring() + L"\" sleep";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &info))
      throw std::runtime_error("cannot start " + program.string());
    ::CloseHandle(info.hThread);
    started_.push_back(info.hProcess);
    return info.hProcess;
  }

 private:
  fs::path folder_;
  std::vector<HANDLE> started_;
};

DWORD ExitCodeAfterEnd(HANDLE process) {
  if (::WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  return code;
}

class Win32ProcessesTest : public ::testing::Test {
 protected:
  std::int32_t Run(const fs::path& program, const std::vector<std::string>& arguments,
                   std::chrono::milliseconds bound = 60s, std::uint16_t show_mode = kShowNormal) {
    return processes_->StartAndWait(
        PathToUtf8(program), arguments, bound, [this] { ++waits_; }, show_mode);
  }

  std::unique_ptr<Processes> processes_ = OpenSystemProcesses();
  int waits_ = 0;
};

TEST_F(Win32ProcessesTest, GivesTheExitCode) {
  for (int code : {0, 1, 7, 255, 3000})
    EXPECT_EQ(Run(Probe(), {"exit", std::to_string(code)}), code) << code;
}

TEST_F(Win32ProcessesTest, ProgramThatCannotStartGivesMinusOneAtOnce) {
  EXPECT_EQ(Run(OwnFolder() / "no-such-program.exe", {}), -1);
  EXPECT_EQ(waits_, 0);
}

TEST_F(Win32ProcessesTest, ShowModeReachesTheStartedProgram) {
  EXPECT_EQ(Run(Probe(), {"showmode"}, 60s, kShowHidden), 100 + SW_HIDE);
  EXPECT_EQ(Run(Probe(), {"showmode"}, 60s, kShowNormal), 100 + SW_SHOWNORMAL);
}

TEST_F(Win32ProcessesTest, PastTheBoundThatProcessIsEndedAndTheWaitKeptTheWindowServed) {
  ProbeCopies copies;
  const fs::path sleeper = copies.Copy("velmor_sleeper.exe");
  EXPECT_EQ(Run(sleeper, {"sleep"}, 1500ms), -1);
  EXPECT_GT(waits_, 10);  // every few milliseconds, not once
  EXPECT_EQ(CountRunning(L"velmor_sleeper.exe"), 0);
}

TEST_F(Win32ProcessesTest, FailingWaitCallbackEndsTheProcessAndPassesTheError) {
  ProbeCopies copies;
  const fs::path sleeper = copies.Copy("velmor_sleeper2.exe");
  EXPECT_THROW(processes_->StartAndWait(PathToUtf8(sleeper), {"sleep"}, 60s,
                                        [] { throw std::runtime_error("window gone"); }),
               std::runtime_error);
  EXPECT_EQ(CountRunning(L"velmor_sleeper2.exe"), 0);
}

TEST_F(Win32ProcessesTest, TerminateByNameEndsEveryInstanceWithExitCodeZeroAndNoOther) {
  ProbeCopies copies;
  const fs::path victim = copies.Copy("velmor_victim.exe");
  const fs::path bystander = copies.Copy("xvelmor_victim.exe");
  HANDLE first = copies.StartSleeping(victim);
  HANDLE second = copies.StartSleeping(victim);
  HANDLE other = copies.StartSleeping(bystander);

  processes_->TerminateByName("VELMOR_victim.EXE");
  EXPECT_EQ(ExitCodeAfterEnd(first), 0u);
  EXPECT_EQ(ExitCodeAfterEnd(second), 0u);
  EXPECT_EQ(::WaitForSingleObject(other, 500), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(Win32ProcessesTest, CallerThatGoesByTheNameEndsOthersThenItselfWithZero) {
  ProbeCopies copies;
  const fs::path reader = copies.Copy("velmor_reader_stand_in.exe");
  HANDLE other = copies.StartSleeping(reader);
  // Started as the runner starts the reader, and waited for.
  EXPECT_EQ(Run(reader, {"terminate", "velmor_reader_stand_in.exe"}), 0);
  EXPECT_EQ(ExitCodeAfterEnd(other), 0u);
}

TEST_F(Win32ProcessesTest, RunReaderFindsTheReaderBesideTheRunnerAndStartsItHidden) {
  ProbeCopies copies;
  const fs::path reader = copies.Copy("tamrix.exe");
  const std::string folder = PathToUtf8(reader.parent_path());
  // The probe reports the show mode it got; Windows passes no "hidden" switch.
  EXPECT_EQ(runner::RunReader(*processes_, "tamrix.exe showmode", kShowHidden, folder, nullptr),
            100 + SW_HIDE);
  EXPECT_EQ(
      runner::RunReader(*processes_, "tamrix.exe", kShowHidden, folder + "\\nowhere", nullptr), -1);
}

// A user folder named in letters outside the system's 8-bit code page (Greek and Cyrillic on a
// Western system): the reader is found there and starts, as from any other folder.
TEST_F(Win32ProcessesTest, ProgramsAreFoundAndStartedFromAFolderOutsideTheCodePage) {
  ProbeCopies copies;
  const fs::path folder_name(
      L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u041f\u0430\u043f\u043a\u0430");
  const fs::path program = copies.CopyInto(folder_name, "velmor_win32_probe.exe");
  const std::string own_folder = PathToUtf8(program.parent_path());

  const std::optional<std::string> found = FindProgram("velmor_win32_probe.exe", own_folder, "");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(PathFromUtf8(*found), program);
  EXPECT_EQ(Run(program, {"exit", "5"}), 5);
  EXPECT_EQ(runner::RunReader(*processes_, "velmor_win32_probe.exe exit 6", kShowHidden, own_folder,
                              {}, 60s),
            6);
}

}  // namespace
}  // namespace velmor::platform
