#include "platform/ProgramFiles.h"

#include <filesystem>

#include "platform/StartMode.h"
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
  return std::filesystem::is_regular_file(std::filesystem::path(path), ignored);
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

}  // namespace velmor::platform
