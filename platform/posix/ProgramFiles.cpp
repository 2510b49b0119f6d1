/*
 * Answers, for POSIX systems, how program files are named, checked and opened and what a program
 * learns of its own start. A hidden start travels as a command-line switch, which is recognised
 * only as the first argument.
 */
#include "platform/ProgramFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/Processes.h"
#include "platform/StartMode.h"

namespace velmor::platform {

std::string ExecutableFileName(std::string_view program) {
  return std::string(program);
}

char PathListSeparator() {
  return ':';
}

std::string ProgramPathVariable() {
  const char* value = std::getenv("PATH");
  return value != nullptr ? value : "";
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // A folder can pass the X_OK test too, so the regular-file check is needed.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool HasFolderPart(const std::string& name) {
  return name.find('/') != std::string::npos;
}

std::FILE* OpenForReading(const std::filesystem::path& file) {
  // The "e" is glibc's close-on-exec flag: a program started meanwhile does not inherit the file.
  return std::fopen(file.c_str(), "rbe");
}

// X11 has no start-up show mode.
std::vector<std::string> ShowModeArguments(std::uint16_t show_mode) {
  if (show_mode == kShowHidden) return {kHiddenSwitch};
  return {};
}

bool StartedHidden(int argc, char** argv) {
  return argc > 1 && std::strcmp(argv[1], kHiddenSwitch) == 0;
}

std::filesystem::path OwnExecutableFolder() {
  std::error_code error;
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : own.parent_path();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and the range is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace velmor::platform
