#pragma once

#include <string>
#include <string_view>

namespace velmor::platform::win32 {

// What follows the last '\' or ':' of an executable text (the whole text when it has neither).
std::string_view FileNamePart(std::string_view text);

// Whether a process entry's executable text goes by `name`: upper-cased in a-z only, its file
// name part equals the name, or else the whole text does.
bool ExecutableMatchesName(std::string_view executable, std::string_view name);

}  // namespace velmor::platform::win32
