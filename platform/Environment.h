#pragma once

#include <filesystem>

namespace velmor::platform {

// A variable of this process's environment as a path; empty when unset or empty.
std::filesystem::path EnvironmentPath(const char* name);

}  // namespace velmor::platform
