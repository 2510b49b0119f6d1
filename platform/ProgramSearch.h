#pragma once

#include <optional>
#include <string>

namespace velmor::platform {

// Where a program named without a path is taken from: the given own folder (the caller's), then
// the folders of path_variable (PATH); never the current folder, nor a relative folder of PATH.
// A name with a folder part is taken only when that path is absolute. nullopt when none holds
// an executable file.
std::optional<std::string> FindProgram(const std::string& name, const std::string& own_folder,
                                       const std::string& path_variable);

// The same with this process's PATH.
std::optional<std::string> FindProgram(const std::string& name, const std::string& own_folder);

}  // namespace velmor::platform
