#include "platform/ProgramFiles.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <filesystem>
#include <string>

#include "platform/StartMode.h"
#include "platform/Utf8Path.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/StartupShowMode.h"

namespace velmor::platform {

std::string ExecutableFileName(std::string_view program) {
  return std::string(program) + ".exe";
}

char PathListSeparator() {
  return ';';
}

bool IsExecutableFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(PathFromUtf8(path), ignored);
}

std::string ProgramPathVariable() {
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"PATH", value.data(), size);
  value.resize(length < size ? length : 0);
  return win32::Narrow(value);
}

bool HasFolderPart(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

std::FILE* OpenForReading(const std::filesystem::path& file) {
  return ::_wfopen(file.c_str(), L"rbN");
}

// Windows hands the show mode itself to the program.
std::vector<std::string> ShowModeArguments(std::uint16_t /*show_mode*/) {
  return {};
}

bool StartedHidden(int /*argc*/, char** /*argv*/) {
  return win32::StartedHidden();
}

std::filesystem::path OwnExecutableFolder() {
  std::wstring own(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    if (length == 0) return {};
    if (length < own.size()) {
      own.resize(length);
      return std::filesystem::path(own).parent_path();
    }
    own.resize(own.size() * 2);  // cut short: try a longer buffer
  }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(win32::Narrow(words[i]));
  ::LocalFree(words);
  return arguments;
}

}  // namespace velmor::platform
