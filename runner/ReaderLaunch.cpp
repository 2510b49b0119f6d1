#include "runner/ReaderLaunch.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "shared/ReaderContract.h"

namespace velmor::runner {

namespace {

constexpr std::size_t kCommandLineLimit = 512;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

#ifdef _WIN32
constexpr char kPathListSeparator = ';';

bool IsExecutableFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ignored);
}

bool HasFolderPart(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}
#else
constexpr char kPathListSeparator = ':';

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool HasFolderPart(const std::string& name) {
  return name.find('/') != std::string::npos;
}
#endif

bool IsAbsolute(const std::string& path) {
  return std::filesystem::path(path).is_absolute();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

// The words of a command line; the first may be quoted to hold blanks.
std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < line.size() && IsBlank(line[i])) ++i;
  };
  skip_blanks();
  if (i < line.size() && line[i] == '"') {
    std::size_t close = line.find('"', i + 1);
    std::size_t end = close == std::string_view::npos ? line.size() : close;
    words.emplace_back(line.substr(i + 1, end - i - 1));
    i = close == std::string_view::npos ? line.size() : close + 1;
  }
  for (;;) {
    skip_blanks();
    if (i >= line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name, const std::string& own_folder,
                                       const std::string& path_variable) {
  if (name.empty()) return std::nullopt;
  if (HasFolderPart(name)) {
    // A relative path would be taken from the current folder.
    if (IsAbsolute(name) && IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  std::vector<std::string> folders{own_folder};
  for (std::size_t start = 0;;) {
    std::size_t colon = path_variable.find(kPathListSeparator, start);
    folders.push_back(path_variable.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  for (const std::string& folder : folders) {
    // An empty or relative folder means the current folder, where anyone may have put a
    // program of that name.
    if (folder.empty() || !IsAbsolute(folder)) continue;
    std::string candidate = InFolder(folder, name);
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::int32_t RunReader(platform::Processes& processes, const std::string& command_line,
                       std::uint16_t show_mode, const std::string& own_folder,
                       const std::function<void()>& while_waiting,
                       std::chrono::milliseconds bound) {
  std::vector<std::string> words =
      SplitCommandLine(std::string_view(command_line).substr(0, kCommandLineLimit));
  if (words.empty()) return -1;
  const char* path_variable = std::getenv("PATH");
  std::optional<std::string> program =
      FindProgram(words.front(), own_folder, path_variable ? path_variable : "");
  if (!program) return -1;

  std::vector<std::string> arguments;
#ifndef _WIN32
  // Windows hands the show mode itself to the reader; X11 has no start-up show mode.
  if (show_mode == platform::kShowHidden) arguments.push_back(reader_contract::kHiddenSwitch);
#endif
  arguments.insert(arguments.end(), words.begin() + 1, words.end());
  return processes.StartAndWait(*program, arguments, bound, while_waiting, show_mode);
}

}  // namespace velmor::runner
