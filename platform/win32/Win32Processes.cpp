#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include "platform/Processes.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/ProcessNames.h"

namespace velmor::platform {
namespace {

constexpr DWORD kPollIntervalMs = 2;

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool ok() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

void EndAndWait(HANDLE process) {
  ::TerminateProcess(process, 1);
  ::WaitForSingleObject(process, INFINITE);
}

bool Terminate(DWORD pid) {
  Handle process(::OpenProcess(PROCESS_TERMINATE, FALSE, pid));
  return process.ok() && ::TerminateProcess(process.get(), 0);
}

class Win32Processes : public Processes {
 public:
  std::int32_t StartAndWait(const std::string& program, const std::vector<std::string>& arguments,
                            std::chrono::milliseconds bound,
                            const std::function<void()>& while_waiting,
                            std::uint16_t show_mode) override {
    const std::wstring application = win32::Widen(program);
    std::vector<std::wstring> wide_arguments;
    for (const std::string& argument : arguments) wide_arguments.push_back(win32::Widen(argument));
    std::wstring command_line = win32::BuildCommandLine(application, wide_arguments);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_mode;
    PROCESS_INFORMATION started{};
    // The program is named in full: the system's own search would look in the current folder.
    if (!::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                          &started))
      return -1;
    Handle process(started.hProcess);
    Handle thread(started.hThread);

    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(bound.count());
    for (;;) {
      const DWORD waited = ::WaitForSingleObject(process.get(), kPollIntervalMs);
      if (waited == WAIT_OBJECT_0) break;
      if (waited == WAIT_FAILED || ::GetTickCount64() >= deadline) {
        EndAndWait(process.get());
        return -1;
      }
      if (while_waiting) {
        try {
          while_waiting();
        } catch (...) {
          EndAndWait(process.get());  // leave no hidden program behind an aborted wait
          throw;
        }
      }
    }
    DWORD exit_code = 0;
    if (!::GetExitCodeProcess(process.get(), &exit_code)) return -1;
    return static_cast<std::int32_t>(exit_code);
  }

  bool TerminateByName(const std::string& name) override {
    Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.ok()) return false;
    const DWORD self = ::GetCurrentProcessId();
    bool self_matches = false;
    std::vector<DWORD> others;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
      if (!win32::ExecutableMatchesName(win32::Narrow(entry.szExeFile), name)) continue;
      if (entry.th32ProcessID == self)
        self_matches = true;
      else
        others.push_back(entry.th32ProcessID);
    }
    // Every other instance, whatever order the snapshot gives: one left behind would be a
    // hidden reader that nothing ends.
    for (DWORD pid : others) Terminate(pid);
    return self_matches;
  }
};

}  // namespace

std::unique_ptr<Processes> OpenSystemProcesses() {
  return std::make_unique<Win32Processes>();
}

}  // namespace velmor::platform
