#include "platform/ProgramSearch.h"

#include <filesystem>
#include <vector>

#include "platform/ProgramFiles.h"
#include "platform/Utf8Path.h"

namespace velmor::platform {

namespace {

bool IsAbsolute(const std::string& path) {
  return PathFromUtf8(path).is_absolute();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return PathToUtf8(PathFromUtf8(folder) / PathFromUtf8(name));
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
    std::size_t separator = path_variable.find(PathListSeparator(), start);
    folders.push_back(path_variable.substr(start, separator - start));
    if (separator == std::string::npos) break;
    start = separator + 1;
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

std::optional<std::string> FindProgram(const std::string& name, const std::string& own_folder) {
  return FindProgram(name, own_folder, ProgramPathVariable());
}

}  // namespace velmor::platform
